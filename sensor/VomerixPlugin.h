// Registration of the colorimeter library's host interface, in order: the
// base class, the three driver classes, then the global that takes the
// application's callback object.
#pragma once

void PluginEntrySensor();
void PluginEntryTavrel5();
void PluginEntryTavrelX();
void PluginEntryTavrelH();
void PluginEntryUtility();

// All five, in that order.
void RegisterVomerix();
