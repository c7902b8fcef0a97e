// The host's entity database: stored copies of `ent` records in storing order.
//
// A handle (db_list_ent_type*) stays valid until its entity is deleted or the
// database is cut back past it; every call that takes a handle checks it first, so a
// null, foreign or stale handle fails cleanly instead of being followed.
#pragma once

#include <vector>

#include "host/Entity.h"

// Walking starts at db_start, which holds no entity. db_end is the last stored
// entity, or db_start while the database is empty; it also serves as a mark for
// ResetDbEnd and db_stored_since.
extern db_list_ent_type* db_start;
extern db_list_ent_type* db_end;

// Stores a copy of e with the given header values (the record's own header fields
// other than type and geometry are ignored), sets e->eptr and *eptrOut (when not
// null) to the new handle and *ok (when not null) to 1. Arrays that the record points
// to are copied, or taken over when they came from alloc_nurbs_data_ptr /
// alloc_spline_data_ptr. Returns the handle, or null (ok 0) for a null record, an
// unknown type or inconsistent array counts.
db_list_ent_type* store_ent(ent* e, db_list_ent_type** eptrOut, short flags, uint8_t color,
                            int level, attributes attribs, char* ok);

// Stores an ENT_NURBS built from nb with flags 1 (0x101 when blanked). *eptrOut is
// set only on success.
void put_nurbs_in_db(nb_type* nb, uint8_t color, int level, attributes* attribs, char blanked,
                     db_list_ent_type** eptrOut);

// Copies the next stored entity after *cursor whose type is in typeMask and whose
// flags match the selection into *out; *cursor and *eptr become its handle and *ok 1.
// *ok is 0 at the end or for a stale cursor. mode is 0 (forward). Selections 1 and 4
// (and 0) take every entity; other bits take only entities whose flags share one.
void get_raw_ent(int mode, db_list_ent_type** cursor, db_list_ent_type** eptr, ent* out,
                 short selection, long typeMask, char* ok);

// Copies the stored entity into *out; 0 on success, non-zero for a bad handle.
short get_ent_from_eptr(db_list_ent_type* eptr, ent* out);

// Replaces the stored entity e->eptr (rewrite_ent) or eptr (write_ent) with e's header
// and geometry. Returns 1 on success, 0 for a bad handle or record.
char rewrite_ent(ent* e, int redraw);
char write_ent(ent* e, db_list_ent_type* eptr, int redraw);
// Writes only e's flags back to e->eptr.
char write_ent_sel(ent* e);

// Deletes one entity; a note or leader also releases its text and vertex-list items.
// Returns 1 when it was there.
char delete_ent(db_list_ent_type* eptr);
// Deletes every entity stored after mark (a value db_end had earlier); db_end
// becomes mark. A mark that is no longer valid deletes nothing and returns 0.
char ResetDbEnd(db_list_ent_type* mark);
// Handles of the live entities stored after mark, in storing order.
std::vector<db_list_ent_type*> db_stored_since(db_list_ent_type* mark);

char eptr_valid(db_list_ent_type* eptr);
int db_entity_count();
// Empties the database (host reset; tests).
void db_clear();

void sel_bit_turn_on(ent* e, short bits);
void sel_bit_turn_off(ent* e, short bits);
// Screen redraw; drawing in gr_back_color erases. The stand-in has no screen.
void draw_ent(ent* e, uint8_t color);
