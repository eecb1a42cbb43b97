#include "app/App.h"

App::App() {
  Logger = std::make_unique<IntroLog>(2, "", std::nullopt);
  SetRunningApp(this);
}

App::~App() { SetRunningApp(nullptr); }

void App::FoldersInit() {
  fw::FolderItem support = fw::GetSpecialFolder(fw::SpecialFolder::Resources).Child("Support");
  if (support.IsValid()) {
    fHelpFolder = support.Child("Help Files");
  } else {
    fHelpFolder.reset();
  }
}

void App::Quit(int exitCode) {
  if (fw::Application* application = fw::Application::Current()) application->Quit(exitCode);
}
