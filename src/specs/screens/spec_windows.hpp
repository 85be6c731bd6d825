#pragma once
// The spec screens' windows, each opened modally over `parent`; a window stores and saves as its
// screen's rules say. The log book opens the engine screens through these, the main screen all
// of them.

#include "specs/spec_screen.hpp"

class QWidget;

namespace kvl {

struct Workspace;

void showVehicleSpecs(Workspace& ws, const SpecScreenOptions& options, QWidget* parent);
void showEngineSpecs(Workspace& ws, const SpecScreenOptions& options, QWidget* parent);
void showEngineLogBook(Workspace& ws, const SpecScreenOptions& options, QWidget* parent);
void showLogBook(Workspace& ws, const SpecScreenOptions& options, QWidget* parent);

} // namespace kvl
