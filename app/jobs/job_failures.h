#pragma once
// What the user is told when a job ends with an exception.

#include <QString>

#include "app/jobs/job_runner.h"
#include "app/jobs/message_sink.h"

namespace strikeout {

// "内部错误，这一步没有做完：<what>"
QString jobFailedText(const QString& what);

// Shows each exception that ends a job of `jobs` as an error message of `messages`; the other
// jobs go on. Both must outlive the connection (it ends with `jobs`).
void showJobFailures(JobRunner& jobs, MessageSink& messages);

}  // namespace strikeout
