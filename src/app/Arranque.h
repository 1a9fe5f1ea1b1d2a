// The window program's start as the analyst sees it: the main window shown maximised and
// activated first; right after its first paint, the windows' icon set and the splash built
// and shown, its timer enabled by every activation of the main window (the one before it
// included).
#pragma once

#include <QIcon>

class VentanaPrincipal;

void MuestraVentanaPrincipal(VentanaPrincipal &principal);

// The program's picture as the windows' icon: PNGs drawn at build time, one per size, so
// that no SVG is rendered when the window system asks for it at start-up.
QIcon IconoPrograma();
