#include "galactic/world/rules.h"

#include "galactic/session.h"

namespace galactic {

void removeAllEnemyContacts() { session().sector.contacts.clear(); }

}  // namespace galactic
