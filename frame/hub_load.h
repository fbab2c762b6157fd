#pragma once
// What the hub's load step does on every load of the hub module: create or
// load every player record, mend malformed rows and currencies (keeping the
// record as it was as "<name>.bad"), grow and migrate them, top up and clamp the
// settings, settle the language, count the visit. Each change is saved as
// it is made; the results land in app().
namespace frame {

void hubLoad();

}  // namespace frame
