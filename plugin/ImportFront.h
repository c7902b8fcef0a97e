#pragma once

struct dwgRdStruct;

// The import front: from the filled options record to the import run. scan asks for a
// count-only run whose report path goes to report (256 bytes) when it is not null.
// Returns 0 when the file type is not known (nothing is done then), else 1.
char ImportDrawingFile(char scan, char* report, dwgRdStruct* rec);

// Sibling plug-ins that turn Inventor and SolidWorks drawings into a temporary DWF or
// DWG; dst (256 bytes) receives the temporary path. 1 when the sibling reports success.
char ConvertInventorFile(const char* src, char* dst);
char ConvertSolidWorksDrawing(const char* src, char* dst);
