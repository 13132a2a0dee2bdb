#include "FixtureServer.h"

#include <QHostAddress>
#include <QTcpServer>

#include <cstdlib>
#include <stdexcept>

FixtureServer::FixtureServer(const std::string& script, const QStringList& arguments)
{
    const std::string source = std::getenv("TROVIK_SOURCE_DIR") ? std::getenv("TROVIK_SOURCE_DIR")
                                                                : TROVIK_TEST_SOURCE_DIR;
    QStringList args{QString::fromStdString(source + "/tests/support/fixtures/" + script)};
    args += arguments;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("cannot start " + script);
    while (port_ == 0 && process_.waitForReadyRead(20000)) {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT "))
                port_ = line.mid(5).toInt();
        }
    }
    if (port_ == 0)
        throw std::runtime_error(script + " did not start listening");
}

FixtureServer::~FixtureServer()
{
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

int ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}
