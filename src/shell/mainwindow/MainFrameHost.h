#pragma once
// The main window as the host of the document windows (app/IMainWindowHost.h).
// Installs the host over MainWindow(); called by the start-up once the main window exists.
void InstallMainWindowHost();
