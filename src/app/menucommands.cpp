#include "app/app.h"

void App::Event_EnableMenuItems() {}
void App::bindMenuHandlers() {}
bool App::_toolTips_Action() { return true; }
bool App::_About_Action() { return true; }
bool App::_FileSaveLog_Action() { return true; }
bool App::_FileSaveLogAs_Action() { return true; }
bool App::_EditPreferences_Action() { return false; }
bool App::_HelpManual_Action() { return true; }
bool App::_viewStage_Action() { return true; }
bool App::_viewConnect_Action() { return true; }
bool App::_viewLog_Action() { return true; }
