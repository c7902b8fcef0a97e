/*
 * Stores groups as heap copies owned by the list, each with its own member array. A group's index
 * is its position, so removal frees the record but leaves a null slot, and the indexes of later
 * groups stay valid. Only clear shortens the list.
 */
#include "host/Groups.h"

#include <cstring>

template <>
_op_group* TpMemList<_op_group>::get(int index) const {
  return index >= 0 && index < size() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

template <>
int TpMemList<_op_group>::add(const _op_group& item) {
  auto* copy = new _op_group(item);
  // The caller's name may fill the whole array without a NUL.
  copy->name[GROUP_NAME_MAX] = '\0';
  // A negative count or null members gives an empty group instead of a bad allocation.
  copy->memberCount = item.memberCount > 0 && item.members ? item.memberCount : 0;
  copy->members = copy->memberCount
                      ? new _op_group_member[static_cast<std::size_t>(copy->memberCount)]
                      : nullptr;
  for (int i = 0; i < copy->memberCount; ++i) copy->members[i] = item.members[i];
  items_.push_back(copy);
  return size() - 1;
}

template <>
void TpMemList<_op_group>::remove(int index) {
  _op_group* g = get(index);
  if (!g) return;
  delete[] g->members;
  delete g;
  items_[static_cast<std::size_t>(index)] = nullptr;
}

template <>
void TpMemList<_op_group>::clear() {
  for (int i = 0; i < size(); ++i) remove(i);
  items_.clear();
}

TpMemList<_op_group> TpMainGrpMgr;

int group_create(const char* name, const std::vector<db_list_ent_type*>& members, int16_t state) {
  _op_group g{};
  std::strncpy(g.name, name ? name : "", GROUP_NAME_MAX);
  std::vector<_op_group_member> list;
  for (db_list_ent_type* m : members) list.push_back({m});
  g.memberCount = static_cast<int32_t>(list.size());
  // Borrowed from the local vector; add copies the records before the vector goes away.
  g.members = list.data();
  g.groupState = state;
  return TpMainGrpMgr.add(g);
}

void groups_reset() { TpMainGrpMgr.clear(); }

namespace {
char g_savingWithMask = 0;
}

char saving_with_mask() { return g_savingWithMask; }
void set_saving_with_mask(char on) { g_savingWithMask = on ? 1 : 0; }
