#pragma once
// The main window as the document windows' host (app/IDocumentHost.h).
// Installs the host over MainWindow(); called by the start-up once the main window exists.
void InstallMainDocumentHost();
