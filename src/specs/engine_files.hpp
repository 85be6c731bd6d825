#pragma once
// The File menu of the "Engine Specs" screen: engine files in the program's "Engine" folder and
// the examples in "XEngine". A file that is damaged or of another application type is refused
// with the reader's message and the current engine stays as it was.

namespace kvl {

struct Workspace;

inline constexpr const char* kEngineFolder = "Engine";
inline constexpr const char* kExampleEngineFolder = "XEngine";
// The name an engine without a file of its own is saved under.
inline constexpr const char* kUnnamedEngine = "UNTITLED";

// File > New: asks, offers to save the specs first, then blanks the engine specs, their comments
// and the engine log book. True when blanked.
bool newEngineSpecs(Workspace& ws);

// File > Open and File > Open Example: after the unsaved-changes question, an engine file chosen
// from the "Engine" (or "XEngine") folder becomes the test's engine. True when one was read.
bool openEngineFile(Workspace& ws);
bool openExampleEngineFile(Workspace& ws);

// File > Save (under the engine's own name, kUnnamedEngine when it has none) and Save As (a name
// chosen in the save screen). True when written.
bool saveEngineFile(Workspace& ws);
bool saveEngineFileAs(Workspace& ws);

} // namespace kvl
