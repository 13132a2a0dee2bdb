#pragma once
// The host file name of a Windows path, for the Qt classes that open files themselves
// (QFile, QSaveFile, QMediaPlayer through QUrl::fromLocalFile).
#include <QString>

#include <string>

namespace platform
{

// The host name of `winPath` in Qt's file-name encoding; empty when the path is on no drive,
// so that a Qt open fails as for a missing file.
QString QtFileName(const std::string& winPath);

} // namespace platform
