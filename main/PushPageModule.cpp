/*
 * Loads the browser module from the bytes inside the program and makes browsers through its entry
 * point. Both public functions go through Module(), whose one static result holds the entry point
 * or the error text, so an early load and the first browser share a single attempt.
 */
#include "PushPageModule.h"

#include "EmbeddedModule.h"
#include "PushPageBrowser.h"

#include <string>

// The module's bytes, put into the program by the build (PushPageModuleImage.cpp).
extern "C" const unsigned char trovik_push_page_module_image[];
extern "C" const unsigned char trovik_push_page_module_image_end[];

namespace
{

struct LoadedModule {
    MakePushPageBrowserFunction* make = nullptr;
    std::string error;
};

const LoadedModule& Module()
{
    // Loaded once; a module that failed to load is not tried again.
    static const LoadedModule module = [] {
        LoadedModule loaded;
        // The end symbol lies just past the last byte, so the difference is the length in bytes.
        const auto size = static_cast<std::size_t>(trovik_push_page_module_image_end -
                                                   trovik_push_page_module_image);
        void* handle = LoadEmbeddedModule("trovik-push-page-browser", trovik_push_page_module_image,
                                          size, loaded.error);
        // Without a handle, make stays null, which is what NewPushPageBrowser tests.
        if (handle)
            loaded.make = reinterpret_cast<MakePushPageBrowserFunction*>(
                EmbeddedModuleSymbol(handle, kMakePushPageBrowserSymbol, loaded.error));
        return loaded;
    }();
    return module;
}

} // namespace

void LoadPushPageModule()
{
    (void)Module();
}

PushPageBrowser* NewPushPageBrowser(QWidget* parent, QString& whyNot)
{
    const LoadedModule& module = Module();
    if (!module.make) {
        whyNot = QString::fromStdString(module.error);
        return nullptr;
    }
    return module.make(parent);
}
