// How fast the wizard's window appears against its installer's, and how much memory the wizard
// holds at rest. Both programs are launched as processes, alternately, under one X server of the
// bench's own; each launch is timed from just before the process starts until the X server
// maps its window. The wizard's resident memory is read once its window has been up a second.
//
//   bench_startup [--runs N] [--sound on|off] [--wizard PATH]
//
// The wizard runs from a program folder of its own, as installed: the catalogue and the tune
// beside it, and no settings file (sound on) unless --sound off writes one that turns it off.
// --wizard names another build of the wizard to measure (by default the build's own).
// The last line is: wizard_window_ms=<median> installer_window_ms=<median> wizard_rss_mb=<median>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

// Starts a program with its output in a log; handFd, when given, becomes its descriptor 3.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& log, int handFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (handFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, handFd, 3);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        Fail("cannot start " + args[0]);
    return pid;
}

bool Exited(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// An X server of the bench's own, which picks a free display number itself.
class PrivateX
{
public:
    explicit PrivateX(const fs::path& log)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            Fail("no pipe");
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        pid_ = Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-noreset", "-screen", "0",
                      "1280x1024x24", "-nolisten", "tcp"},
                     {}, log, fds[1]);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            Fail("Xvfb did not start");
        display_ = ":" + number;
    }
    ~PrivateX()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// Watches the X server for windows being mapped, and closes them as the window system would.
class MapWatch
{
public:
    explicit MapWatch(const std::string& display)
    {
        conn_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(conn_))
            Fail("cannot connect to " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        pidAtom_ = Atom("_NET_WM_PID");
        protocolsAtom_ = Atom("WM_PROTOCOLS");
        deleteAtom_ = Atom("WM_DELETE_WINDOW");
        xcb_flush(conn_);
    }
    ~MapWatch() { xcb_disconnect(conn_); }

    // The first window of this process that the server maps, and when; nothing when none came
    // before the time limit.
    std::optional<std::pair<xcb_window_t, Clock::time_point>> AwaitWindowOf(pid_t pid,
                                                                            Clock::duration limit)
    {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
                const auto when = Clock::now();
                const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                if (mapped && PidOf(window) == pid)
                    return std::make_pair(window, when);
            }
            if (xcb_connection_has_error(conn_))
                Fail("the X server went away");
            pollfd p{xcb_get_file_descriptor(conn_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return std::nullopt;
    }

    void Drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn_))
            std::free(event);
    }

    void Close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocolsAtom_;
        message.data.data32[0] = deleteAtom_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(conn_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(conn_);
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    pid_t PidOf(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0, protocolsAtom_ = 0, deleteAtom_ = 0;
};

double ResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Launch {
    double WindowMs = 0;
    double RssMb = 0;
};

// Starts a program, waits for its window, optionally reads its memory a second later, and closes
// it as the window system would (killing it if it does not end).
Launch LaunchOnce(MapWatch& watch, const std::vector<std::string>& args,
                  const std::vector<std::string>& env, const fs::path& log, bool readMemory)
{
    watch.Drain();
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, env, log);
    const auto shown = watch.AwaitWindowOf(pid, std::chrono::seconds(60));
    if (!shown) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        Fail(args[0] + " showed no window; see " + log.string());
    }
    Launch result;
    result.WindowMs = std::chrono::duration<double, std::milli>(shown->second - start).count();
    if (readMemory) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        result.RssMb = ResidentMb(pid);
    }
    watch.Close(shown->first);
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!Exited(pid)) {
        if (Clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 9;
    bool soundOn = true;
    std::string wizardBuild = TROVIK_EXE;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--sound" && i + 1 < argc)
            soundOn = std::string(argv[++i]) != "off";
        else if (arg == "--wizard" && i + 1 < argc)
            wizardBuild = argv[++i];
        else
            Fail("usage: bench_startup [--runs N] [--sound on|off] [--wizard PATH]");
    }

    std::string tmpl = (fs::temp_directory_path() / "trovik-bench-startup.XXXXXX").string();
    const fs::path work = ::mkdtemp(tmpl.data());
    for (const char* folder : {"prefix", "home", "run", "wizard", "installer"})
        fs::create_directories(work / folder);
    fs::permissions(work / "run", fs::perms::owner_all, fs::perm_options::replace);

    // The programs as installed: copies in folders of their own, the wizard with its data.
    const fs::path wizard = work / "wizard" / "Trovik";
    const fs::path installer = work / "installer" / "Install";
    fs::copy_file(wizardBuild, wizard);
    fs::copy_file(INSTALL_EXE, installer);
    fs::copy_file(fs::path(TROVIK_ASSETS) / "MobilePhone.txt", work / "wizard" / "MobilePhone.txt");
    fs::copy_file(fs::path(TROVIK_ASSETS) / "TrovikSND.mp3", work / "wizard" / "TrovikSND.mp3");
    const fs::path settings = work / "wizard" / "trovik.ini";

    PrivateX x(work / "xvfb.log");
    const std::vector<std::string> env = {
        "DISPLAY=" + x.Display(),
        "PATH=/usr/bin:/bin",
        "HOME=" + (work / "home").string(),
        "XDG_RUNTIME_DIR=" + (work / "run").string(),
        "KORVEL_PREFIX=" + (work / "prefix").string(),
        "LANG=C.UTF-8",
    };
    MapWatch watch(x.Display());

    std::printf("load before: %s\n", LoadAverage().c_str());
    std::printf("sound: %s; %d launches of each, after one of each to warm up\n",
                soundOn ? "on" : "off", runs);
    std::vector<double> wizardMs, installerMs, wizardMb;
    for (int run = 0; run <= runs; ++run) {
        // The wizard writes its settings when it closes; each launch starts from the same ones.
        fs::remove(settings);
        if (!soundOn)
            std::ofstream(settings) << "[sound]\r\nvolume=0\r\n";
        const Launch w = LaunchOnce(watch, {wizard.string()}, env, work / "wizard.log", true);
        const Launch i =
            LaunchOnce(watch, {installer.string()}, env, work / "installer.log", false);
        if (run == 0)
            continue;
        std::printf("run %d: wizard %.0f ms, %.1f MB at rest; installer %.0f ms\n", run, w.WindowMs,
                    w.RssMb, i.WindowMs);
        std::fflush(stdout);
        wizardMs.push_back(w.WindowMs);
        wizardMb.push_back(w.RssMb);
        installerMs.push_back(i.WindowMs);
    }
    const double wizardMedian = Median(wizardMs);
    const double installerMedian = Median(installerMs);
    std::printf("load after: %s\n", LoadAverage().c_str());
    std::printf("ratio wizard/installer: %.2f\n", wizardMedian / installerMedian);
    std::printf("wizard_window_ms=%.0f installer_window_ms=%.0f wizard_rss_mb=%.0f\n", wizardMedian,
                installerMedian, Median(wizardMb));

    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
