// Host notes as drawing texts: one MText for several lines, vertical or reversed text or a
// very long one, else one single-line text; and the text styles of host fonts.
#pragma once

#include "host/Entity.h"
#include "sdk/db/OdDbObjectId.h"

struct NoteText {
  double position[3];   // world: where the justification anchors the text
  double basePoint[3];  // world: the left end of the first line's base line
  double normal[3];
  double direction[3];  // world direction of the text's base line
  double height, angle, slant, widthFactor;
  short horizontal, vertical;
  double blockHeight, textLength;
  short lineSpacingFlag, mirror, font, flow;
  char* text;  // "\P" between lines; freed by the caller with free()
  bool mtext, hasLeader;
};

// The left end of the first line's base line of a text placed at pos (view coordinates) with
// its justification, in view coordinates; false when the host cannot measure the text.
bool TextBaseLeft(const double pos[3], const char* text, const font_attr& attr, double out[3]);

// 1 when the note has text to write.
int get_note_text(const ent* e, NoteText* out);
void AddMText(const NoteText& t, int attachment, const char* layer, short color, int lineStyleIndex,
              double width, bool visible);
void AddText(const NoteText& t, const char* layer, short color, int lineStyleIndex, double width,
             bool visible);
void StrokeFontTextStyle(OdDbObjectId& id, int font, double xScale, double obliquingAngle);
void FindCachedTextStyle(OdDbObjectId& id, const char* fontName, double xScale,
                         double obliquingAngle);
int MTextFlowDirection(int direction);
int MTextAttachment(int attachment);
int TextHorzModeFromHost(int justification);
int TextVertModeFromHost(int justification);
