#pragma once
// JobRunner: runs core work on one worker thread, one job at a time, in the order posted.
// A job talks back to the window with JobContext::toUi(), which runs a function on the UI
// thread for a receiver; the function is dropped when the receiver is gone by then. The UI
// thread never waits for a job, except for a bounded time when the program closes.
//
// An exception that leaves a job ends that job only: the runner reports it (jobFailed) and goes
// on with the next one.

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/common/cancellation.h"

namespace strikeout {

class JobRunner;

class JobContext {
public:
    JobContext(JobRunner& runner, QObject* receiver) : runner_(runner), receiver_(receiver) {}
    // Runs fn on the UI thread, after everything this job sent before it.
    void toUi(std::function<void()> fn);
    // Raised when the program closes: long work checks it, stops and leaves nothing half
    // written (pass it as the `cancel` of a core routine).
    const CancelFlag& closing() const;

private:
    JobRunner& runner_;
    QPointer<QObject> receiver_;
};

class JobRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JobRunner)

public:
    explicit JobRunner(QObject* parent = nullptr);
    ~JobRunner() override;

    // Queues work for the worker thread; may be called from the UI thread only.
    void post(QObject* receiver, std::function<void(JobContext&)> work);

    // Runs work on the worker thread, then done(result) on the UI thread.
    template <class R>
    void run(QObject* receiver, std::function<R()> work, std::function<void(R)> done) {
        post(receiver, [work = std::move(work), done = std::move(done)](JobContext& context) {
            auto result = std::make_shared<R>(work());
            context.toUi([done, result] { done(std::move(*result)); });
        });
    }

    // True from the post of a job until the UI has seen its last message.
    bool isBusy() const { return pendingJobs_ > 0; }

    // Drops the jobs not yet started, lets the running one finish, and stops the thread.
    void shutdown();

    // For the end of the program: drops the jobs not yet started, raises closing() for the
    // running one and waits at most `bound` for the worker thread to end. False when the job is
    // still running then; the runner must not be destroyed after that (its destructor would wait
    // for the job), so the caller ends the process at once (see endProgram).
    bool stopWithin(std::chrono::milliseconds bound);

signals:
    void busyChanged(bool busy);
    // A job ended with an exception; `what` is the exception's text. Sent on the UI thread, after
    // everything the job sent before it.
    void jobFailed(const QString& what);

private:
    friend class JobContext;
    struct Job {
        QPointer<QObject> receiver;
        std::function<void(JobContext&)> work;
    };
    void workerLoop();
    void deliver(QPointer<QObject> receiver, std::function<void()> fn);
    void jobFinished();
    void requestStop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    bool workerEnded_ = false;
    CancelFlag closing_;
    int pendingJobs_ = 0;  // UI thread only
    std::thread worker_;
};

}  // namespace strikeout
