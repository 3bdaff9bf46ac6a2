#include "app/jobs/job_runner.h"

#include <QMetaObject>
#include <exception>
#include <optional>

namespace strikeout {

void JobContext::toUi(std::function<void()> fn) {
    runner_.deliver(receiver_, std::move(fn));
}

const CancelFlag& JobContext::closing() const {
    return runner_.closing_;
}

JobRunner::JobRunner(QObject* parent) : QObject(parent), worker_([this] { workerLoop(); }) {}

JobRunner::~JobRunner() {
    shutdown();
}

void JobRunner::post(QObject* receiver, std::function<void(JobContext&)> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        queue_.push_back(Job{QPointer<QObject>(receiver), std::move(work)});
    }
    if (pendingJobs_++ == 0) {
        emit busyChanged(true);
    }
    wake_.notify_one();
}

void JobRunner::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_one();
}

void JobRunner::shutdown() {
    requestStop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool JobRunner::stopWithin(std::chrono::milliseconds bound) {
    closing_.request();
    requestStop();
    {
        std::unique_lock lock(mutex_);
        if (!ended_.wait_for(lock, bound, [this] { return workerEnded_; })) {
            return false;
        }
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    return true;
}

void JobRunner::workerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                workerEnded_ = true;
                ended_.notify_all();
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        JobContext context(*this, job.receiver);
        // A job that throws has unwound its own work (a transaction rolls back on the way); the
        // program and the jobs after it go on.
        std::optional<QString> failure;
        try {
            job.work(context);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("未知的异常");
        }
        if (failure) {
            QMetaObject::invokeMethod(
                this, [this, what = *failure] { emit jobFailed(what); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this, [this] { jobFinished(); }, Qt::QueuedConnection);
    }
}

void JobRunner::deliver(QPointer<QObject> receiver, std::function<void()> fn) {
    // Posted to the runner, which lives on the UI thread: the receiver is checked there.
    QMetaObject::invokeMethod(
        this,
        [receiver, fn = std::move(fn)] {
            if (receiver) {
                fn();
            }
        },
        Qt::QueuedConnection);
}

void JobRunner::jobFinished() {
    if (--pendingJobs_ == 0) {
        emit busyChanged(false);
    }
}

}  // namespace strikeout
