/*
 * Hands out the stages' pictures by name, with one function for each picture. Every function
 * passes KeptPicture its own static slot together with a string equal to the function's name. The
 * slots are separate objects, so two pictures never share storage.
 */
#include "stages/StagePictures.h"

#include "dialogs/ShellPictures.h"

fw::Picture image_welcome_calibrate() {
  // Constructed at the first call and kept until the program ends, so later calls pass the same
  // object; a plain local would reach KeptPicture as a fresh picture each time.
  static fw::Picture slot;
  return KeptPicture(slot, "image_welcome_calibrate");
}

fw::Picture image_welcome_softproof() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_welcome_softproof");
}

fw::Picture image_workflow_stepbystep() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_workflow_stepbystep");
}

fw::Picture image_workflow_corvasync() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_workflow_corvasync");
}

fw::Picture image_workflow_expertconsole() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_workflow_expertconsole");
}

fw::Picture image_gettingstarted_Board() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_gettingstarted_Board");
}

fw::Picture image_gettingstarted_Info() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_gettingstarted_Info");
}

fw::Picture image_gettingstarted_SunCloud() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_gettingstarted_SunCloud");
}

fw::Picture image_gettingstarted_Bars() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_gettingstarted_Bars");
}

fw::Picture image_gettingstarted_Tavrel() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_gettingstarted_Tavrel");
}

fw::Picture image_reminders() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_reminders");
}
