// The host's groups: named sets of stored entities, kept by the group manager TpMainGrpMgr.
#pragma once

#include <cstdint>
#include <vector>

#include "host/Entity.h"

constexpr int GROUP_NAME_MAX = 256;

struct _op_group_member {
  db_list_ent_type* memberEptr;  // the member's database handle
};

struct _op_group {
  char name[GROUP_NAME_MAX + 1];
  int32_t memberCount;
  _op_group_member* members;  // memberCount records, owned by the manager
  int16_t groupState;         // 0: in use; other states are not offered to converters
};

// A list of host records by index; missing entries (deleted groups) answer null.
template <class T>
class TpMemList {
 public:
  int size() const { return static_cast<int>(items_.size()); }
  T* get(int index) const;
  // Appends a record (the list takes a copy) and answers its index.
  int add(const T& item);
  void remove(int index);
  void clear();
  ~TpMemList() { clear(); }

 private:
  std::vector<T*> items_;
};

extern TpMemList<_op_group> TpMainGrpMgr;

// Makes a group of the given members (name cut to GROUP_NAME_MAX bytes); answers its index.
int group_create(const char* name, const std::vector<db_list_ent_type*>& members,
                 int16_t state = 0);
// Removes every group.
void groups_reset();

// Whether the host saves only the entities marked for a save with mask (flag 4).
char saving_with_mask();
void set_saving_with_mask(char on);
