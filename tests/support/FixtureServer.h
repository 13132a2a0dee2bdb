#pragma once
// The test servers of tests/support/fixtures (FTP, a stalling server, the push page), run on
// 127.0.0.1 with the system's Python and ended with the test.
#include <QProcess>
#include <QStringList>

#include <string>

class FixtureServer
{
public:
    FixtureServer(const std::string& script, const QStringList& arguments);
    ~FixtureServer();
    int Port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();
