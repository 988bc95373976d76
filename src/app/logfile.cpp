#include "app/app.h"

bool App::SaveLogFile(const QString &) { return false; }
