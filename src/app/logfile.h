#pragma once
// The saved log file's header (App::SaveLogFile writes it in front of the log text).

#include <QDateTime>
#include <QString>

// "Solbarra log file. Created <long date>, at <long time>", three line ends, fifteen
// asterisks, two line ends; date and time in the user's long formats (platform/clock.h).
QString logFileHeader(const QDateTime &when);
