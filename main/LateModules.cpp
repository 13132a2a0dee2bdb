#include "LateModules.h"

#include "EmbeddedModule.h"
#include "PushPageBrowser.h"
#include "TunePlayer.h"

#include <string>
#include <utility>

// The modules' bytes, put into the program by the build (CarriedModuleImage.cpp.in).
extern "C" const unsigned char trovik_push_page_browser_image[];
extern "C" const unsigned char trovik_push_page_browser_image_end[];
extern "C" const unsigned char trovik_tune_player_image[];
extern "C" const unsigned char trovik_tune_player_image_end[];

namespace
{

struct LoadedModule {
    void* entry = nullptr;
    std::string error;
};

LoadedModule Load(const char* name, const unsigned char* begin, const unsigned char* end,
                  const char* entry)
{
    LoadedModule loaded;
    void* handle =
        LoadEmbeddedModule(name, begin, static_cast<std::size_t>(end - begin), loaded.error);
    if (handle)
        loaded.entry = EmbeddedModuleSymbol(handle, entry, loaded.error);
    return loaded;
}

// Each module is loaded once; one that failed to load is not tried again.
const LoadedModule& PushPageModule()
{
    static const LoadedModule module =
        Load("trovik-push-page-browser", trovik_push_page_browser_image,
             trovik_push_page_browser_image_end, kMakePushPageBrowserSymbol);
    return module;
}

const LoadedModule& TuneModule()
{
    static const LoadedModule module = Load("trovik-tune-player", trovik_tune_player_image,
                                            trovik_tune_player_image_end, kMakeTunePlayerSymbol);
    return module;
}

// What the module's entry point makes for this parent, or nullptr with why the module is not
// there.
template <typename Function, typename Parent>
auto* Make(const LoadedModule& module, Parent* parent, QString& whyNot)
{
    using Made = decltype(std::declval<Function*>()(parent));
    if (!module.entry) {
        whyNot = QString::fromStdString(module.error);
        return Made(nullptr);
    }
    return reinterpret_cast<Function*>(module.entry)(parent);
}

} // namespace

PushPageBrowser* NewPushPageBrowser(QWidget* parent, QString& whyNot)
{
    return Make<MakePushPageBrowserFunction>(PushPageModule(), parent, whyNot);
}

void LoadPushPageModule()
{
    (void)PushPageModule();
}

TunePlayer* NewTunePlayer(QObject* parent, QString& whyNot)
{
    return Make<MakeTunePlayerFunction>(TuneModule(), parent, whyNot);
}
