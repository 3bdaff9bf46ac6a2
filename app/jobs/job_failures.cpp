#include "app/jobs/job_failures.h"

namespace strikeout {

QString jobFailedText(const QString& what) {
    return QStringLiteral("内部错误，这一步没有做完：") + what;
}

void showJobFailures(JobRunner& jobs, MessageSink& messages) {
    QObject::connect(&jobs, &JobRunner::jobFailed, &jobs,
                     [&messages](const QString& what) { messages.error(jobFailedText(what)); });
}

}  // namespace strikeout
