#include "QtFileName.h"

#include "WinPath.h"

#include <QFile>

namespace platform
{

QString QtFileName(const std::string& winPath)
{
    const auto host = HostPath(winPath);
    if (!host)
        return {};
    const std::string& name = host->native();
    return QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
}

} // namespace platform
