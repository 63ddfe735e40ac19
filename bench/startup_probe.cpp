// Launches a program under the current X display and reports, in
// milliseconds from launch, when its window titled containing TITLE (in any case) was mapped and when
// the last drawing into it landed (the window fully drawn: nothing more
// drawn for the settle time), then its resident memory in KiB and its size.
//
//   startup_probe [--settle MS] [--trace] TITLE -- COMMAND [ARGS...]
//   prints: MAPPED_MS DRAWN_MS RSS_KIB WIDTHxHEIGHT
// --trace also writes each drawing into the window to standard error, with
// its time and area: how the time from mapped to drawn is spent.
//
// Drawing is seen through the X DAMAGE extension, which reports every
// drawing request that changes the window or its subwindows, whether a Qt
// program puts an image or an Xt program draws lines and text.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - start).count();
}

std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t atom)
{
    auto cookie = xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return {};
    std::string value(static_cast<const char *>(xcb_get_property_value(reply)),
                      static_cast<size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return value;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return a;
}

std::string lowerCase(std::string s)
{
    for (char &ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int usage()
{
    std::fprintf(stderr, "usage: startup_probe [--settle MS] [--trace] TITLE -- COMMAND [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int settleMs = 400;
    int i = 1;
    bool trace = false;
    for (;;) {
        if (i + 1 < argc && std::strcmp(argv[i], "--settle") == 0) {
            settleMs = std::atoi(argv[i + 1]);
            i += 2;
        } else if (i < argc && std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
            ++i;
        } else {
            break;
        }
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0)
        return usage();
    const std::string title = argv[i];
    char **command = argv + i + 2;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(command[0], command);
        _exit(127);
    }

    std::map<xcb_window_t, Clock::time_point> lastDrawn;
    xcb_window_t target = XCB_WINDOW_NONE;
    Clock::time_point mapped{}, quietSince{};
    const Clock::time_point giveUp = start + std::chrono::seconds(20);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const Clock::time_point now = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watch every new top-level window: the title may come later.
                auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
                xcb_damage_damage_t damage = xcb_generate_id(c);
                xcb_damage_create(c, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            } else if (type == XCB_MAP_NOTIFY && target == XCB_WINDOW_NONE) {
                auto *e = reinterpret_cast<xcb_map_notify_event_t *>(event);
                std::string name = property(c, e->window, netWmName) + "\n" + property(c, e->window, XCB_ATOM_WM_NAME);
                if (lowerCase(name).find(lowerCase(title)) != std::string::npos) {
                    target = e->window;
                    mapped = now;
                    quietSince = now;
                }
            } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
                auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                lastDrawn[e->drawable] = now;
                if (e->drawable == target) {
                    quietSince = now;
                    if (trace)
                        std::fprintf(stderr, "drawn at %.1f ms: %ux%u at %d,%d\n", msSince(start, now), e->area.width,
                                     e->area.height, e->area.x, e->area.y);
                }
            }
            free(event);
        }
        if (xcb_connection_has_error(c))
            break;
        const Clock::time_point now = Clock::now();
        if (target != XCB_WINDOW_NONE && msSince(quietSince, now) >= settleMs)
            break;
        if (now > giveUp || waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: no window titled %s was drawn\n", title.c_str());
            kill(pid, SIGKILL);
            return 1;
        }
        poll(&fd, 1, 5);
    }

    const long rss = residentKiB(pid);
    int width = 0, height = 0;
    if (xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, target), nullptr)) {
        width = g->width;
        height = g->height;
        free(g);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    const auto drawn = lastDrawn.count(target) ? lastDrawn[target] : mapped;
    std::printf("%.0f %.0f %ld %dx%d\n", msSince(start, mapped), msSince(start, drawn), rss, width, height);
    xcb_disconnect(c);
    return 0;
}
