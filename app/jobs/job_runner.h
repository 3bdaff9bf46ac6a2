#pragma once
// JobRunner: runs core work on one worker thread, one job at a time, in the order posted.
// A job talks back to the window with JobContext::toUi(), which runs a function on the UI
// thread for a receiver; the function is dropped when the receiver is gone by then. The UI
// thread never waits for a job.

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace strikeout {

class JobRunner;

class JobContext {
public:
    JobContext(JobRunner& runner, QObject* receiver) : runner_(runner), receiver_(receiver) {}
    // Runs fn on the UI thread, after everything this job sent before it.
    void toUi(std::function<void()> fn);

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

signals:
    void busyChanged(bool busy);

private:
    friend class JobContext;
    struct Job {
        QPointer<QObject> receiver;
        std::function<void(JobContext&)> work;
    };
    void workerLoop();
    void deliver(QPointer<QObject> receiver, std::function<void()> fn);
    void jobFinished();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    int pendingJobs_ = 0;  // UI thread only
    std::thread worker_;
};

}  // namespace strikeout
