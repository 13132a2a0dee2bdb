#include "PushPageAddress.h"

#include <QByteArray>

std::string PercentEncodeQueryValue(std::string_view value)
{
    const QByteArray raw(value.data(), static_cast<qsizetype>(value.size()));
    return raw.toPercentEncoding().toStdString(); // bytes as they are, UTF-8 or not
}

std::string PushPageAddress(std::string_view pushPageHost, std::string_view productId,
                            std::string_view fileName)
{
    return "http://" + std::string(pushPageHost) +
           "/buy/?prodID=" + PercentEncodeQueryValue(productId) +
           "&pushproduct=1&picName=" + PercentEncodeQueryValue(fileName);
}
