#include "app/jobs/job_runner.h"

#include <QMetaObject>

namespace strikeout {

void JobContext::toUi(std::function<void()> fn) {
    runner_.deliver(receiver_, std::move(fn));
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

void JobRunner::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void JobRunner::workerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        JobContext context(*this, job.receiver);
        job.work(context);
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
