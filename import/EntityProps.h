#pragma once

class OdDbEntity;

// Host colour, level, line style and width of a drawing entity, from its layer, colour,
// linetype and lineweight. An out-parameter that cannot be found is left as the caller
// set it; every error is caught inside.
void GetEntityProps(OdDbEntity* entity, short* color, int* level, short* lineStyle,
                    double* width);

// While one exists, GetEntityProps keeps what it found per layer and linetype: the walk of
// one drawing, whose tables do not change while it is converted, holds one.
class EntityPropsCacheScope {
 public:
  EntityPropsCacheScope();
  ~EntityPropsCacheScope();
  EntityPropsCacheScope(const EntityPropsCacheScope&) = delete;
  EntityPropsCacheScope& operator=(const EntityPropsCacheScope&) = delete;
};
