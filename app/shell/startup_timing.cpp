#include "app/shell/startup_timing.h"

#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace strikeout {
namespace {

double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The wall time since `started`, then the CPU time of the UI thread (the one that paints) and of
// the whole process since it began: on a loaded machine the CPU times say more.
void writeElapsed(const char* what, std::chrono::steady_clock::time_point started) {
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "%s after %.1f ms (UI thread CPU %.1f ms, process CPU %.1f ms)\n", what,
                 elapsed.count(), cpuMs(CLOCK_THREAD_CPUTIME_ID), cpuMs(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stderr);
}

// Sees the window's first paint event; the frame it begins is done (every child painted and
// the window flushed) when the event loop next runs, which is when the time is taken.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::chrono::steady_clock::time_point started)
        : QObject(&window), started_(started) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                writeElapsed("first paint", started_);
                deleteLater();
            });
        }
        return false;
    }

private:
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

bool startupTimingWanted() {
    return qEnvironmentVariable("STRIKEOUT_TIMING") == QStringLiteral("1");
}

void timeStartup(QWidget& window, JobRunner& jobs, std::chrono::steady_clock::time_point started) {
    new FirstPaintWatch(window, started);
    auto reported = std::make_shared<bool>(false);
    QObject::connect(&jobs, &JobRunner::busyChanged, &window, [started, reported](bool busy) {
        if (!busy && !*reported) {
            *reported = true;
            writeElapsed("start-up jobs done", started);
        }
    });
}

}  // namespace strikeout
