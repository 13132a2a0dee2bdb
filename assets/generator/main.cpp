// trovik_assetgen: draws the pictures that the programs embed and the sample photos.
//
//   trovik_assetgen <assets folder> [--overlays <folder>] [--pictures-only | --samples-only]
//
// The pictures go to <assets folder>/wizard, /install and /uninstall, each at 1x (step1.png) and
// at 2x for screens of twice the pixel density (step1@2x.png); the product icon, which has a
// file for each size, to /icons; the photos to /samples.
// With --overlays, every picture is also written over a checkerboard with its click areas
// (magenta) and live controls (yellow) outlined, for checking the buttons against their places.
#include "Layout.h"
#include "Paint.h"
#include "Pictures.h"
#include "SamplePhotos.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>

namespace
{

struct Output {
    QString relativePath;
    QImage picture;
    std::vector<layout::Place> places;
};

bool SavePng(const QImage& picture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImageWriter writer(path, "png");
    writer.setQuality(0); // the PNG writer's quality is inverse compression: 0 packs tightest
    if (!writer.write(picture.convertToFormat(QImage::Format_ARGB32))) {
        std::fprintf(stderr, "trovik_assetgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

QImage Overlay(const Output& out)
{
    const QImage& pic = out.picture;
    const int scale = pic.width() < 100 ? 8 : pic.width() < 300 ? 2 : 1;
    QImage image(pic.size() * scale, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (int y = 0; y < image.height(); y += 10)
        for (int x = 0; x < image.width(); x += 10)
            p.fillRect(x, y, 10, 10,
                       ((x + y) / 10) % 2 ? QColor(200, 200, 200) : QColor(240, 240, 240));
    p.drawImage(QRect(QPoint(), image.size()), pic);
    p.scale(scale, scale);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    for (const auto& place : out.places) {
        const QColor colour = place.live ? QColor(255, 230, 0) : QColor(255, 0, 255);
        p.setPen(QPen(colour, 1.0 / scale));
        p.setBrush(Qt::NoBrush);
        p.drawRect(
            QRectF(place.rect).adjusted(0.5 / scale, 0.5 / scale, -0.5 / scale, -0.5 / scale));
        p.drawText(QPointF(place.rect.left() + 2, place.rect.top() - 2), place.name);
    }
    return image;
}

// The window pictures at the picture scale; the product icon only with `icons`.
std::vector<Output> AllPictures(bool icons)
{
    using layout::Place;
    std::vector<Output> outputs;
    for (int step = 1; step <= 6; ++step)
        outputs.push_back({QStringLiteral("wizard/step%1.png").arg(step), WizardStepPicture(step),
                           layout::WizardStepPlaces(step)});
    const char* const messages[] = {"brand", "model", "image", "internet"};
    for (int n = 1; n <= 4; ++n)
        outputs.push_back(
            {QStringLiteral("wizard/message_%1.png").arg(QLatin1String(messages[n - 1])),
             MessagePicture(n), layout::MessagePlaces()});
    outputs.push_back({QStringLiteral("wizard/sound_on.png"),
                       SoundIconPicture(true),
                       {{"icon place", {0, 0, 17, 33}, true}}});
    outputs.push_back({QStringLiteral("wizard/sound_off.png"),
                       SoundIconPicture(false),
                       {{"icon place", {0, 0, 17, 33}, true}}});
    const char* const fits[] = {"white", "fill", "blur"};
    for (int choice = 0; choice < 3; ++choice)
        for (bool chosen : {false, true})
            outputs.push_back({QStringLiteral("wizard/fit_%1%2.png")
                                   .arg(QLatin1String(fits[choice]),
                                        chosen ? QStringLiteral("_chosen") : QString()),
                               FitChoicePicture(choice, chosen),
                               {{"choice", {0, 0, 92, 52}}}});
    outputs.push_back({QStringLiteral("install/start.png"),
                       InstallPicture(InstallState::Start),
                       {{"Edit1", layout::InstallFolderField, true},
                        {"Image2", layout::ChangeDirectory},
                        {"Image3", layout::Go}}});
    outputs.push_back(
        {QStringLiteral("install/installing.png"), InstallPicture(InstallState::Installing), {}});
    outputs.push_back({QStringLiteral("install/done.png"),
                       InstallPicture(InstallState::Done),
                       {{"Image5", layout::LetsStart}, {"Image6", layout::InstallExit}}});
    outputs.push_back({QStringLiteral("uninstall/question.png"),
                       UninstallPicture(false),
                       {{"Image2", layout::Refuse}, {"Image3", layout::Yes}}});
    outputs.push_back({QStringLiteral("uninstall/farewell.png"),
                       UninstallPicture(true),
                       {{"Image4", layout::UninstallExit}}});
    for (int size : {16, 32, 48, 64, 128, 256})
        if (icons)
            outputs.push_back(
                {QStringLiteral("icons/trovik-%1.png").arg(size), ProductIconPicture(size), {}});
    return outputs;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith('-')) {
        std::fprintf(stderr, "usage: trovik_assetgen <assets folder> [--overlays <folder>] "
                             "[--pictures-only | --samples-only]\n");
        return 2;
    }
    const QDir assets(args.first());
    const int overlayAt = args.indexOf(QStringLiteral("--overlays"));
    const QString overlays =
        overlayAt > 0 && overlayAt + 1 < args.size() ? args[overlayAt + 1] : QString();
    const bool pictures = !args.contains(QStringLiteral("--samples-only"));
    const bool samples = !args.contains(QStringLiteral("--pictures-only"));

    bool ok = true;
    if (pictures) {
        for (const Output& out : AllPictures(true)) {
            ok = SavePng(out.picture, assets.filePath(out.relativePath)) && ok;
            if (!overlays.isEmpty())
                ok =
                    SavePng(Overlay(out),
                            QDir(overlays).filePath(QString(out.relativePath).replace('/', '_'))) &&
                    ok;
        }
        // The same drawings at twice the pixels, beside each picture with "@2x" in its name.
        art::SetPictureScale(2);
        for (Output& out : AllPictures(false)) {
            const QString path = QString(out.relativePath).replace(".png", "@2x.png");
            ok = SavePng(out.picture, assets.filePath(path)) && ok;
        }
        art::SetPictureScale(1);
    }
    if (samples)
        ok = WriteSamplePhotos(assets.filePath(QStringLiteral("samples"))) && ok;
    return ok ? 0 : 1;
}
