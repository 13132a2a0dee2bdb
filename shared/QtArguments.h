#pragma once
// The command line that the programs hand to Qt: the program's name and nothing else. The
// programs read no arguments, so options meant for Qt itself (-reverse, -platform, -stylesheet,
// -geometry ...) must change nothing either.

// Lives as long as the application object, which keeps a reference to the count.
class QtArguments
{
public:
    QtArguments(int argc, char** argv) : argv_{argc > 0 && argv[0] ? argv[0] : name_, nullptr} {}
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    int& Count() { return argc_; }
    char** Values() { return argv_; }

private:
    char name_[7] = "Trovik"; // for a start without even a program name
    int argc_ = 1;
    char* argv_[2];
};
