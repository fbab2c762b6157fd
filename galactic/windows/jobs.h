#pragma once
// The jobs board of a docked planet or base, over its planet window.
#include <string>
#include <vector>

#include "engine/random.h"
#include "galactic/content/galaxy_content.h"

namespace galactic {

struct JobOffer {
  int id = 0;
  std::string title;
  double reward = 0;
  std::string description;
};
// The jobs a place offers in a sector: only ids above 999, in table order;
// an assassination job names a target drawn from the pirate names.
std::vector<JobOffer> jobOffers(const GalaxyContent& content, int sector, eng::Random& rng);

void showWindowJobs();
void closeWindowJobs();
// Takes the job chosen on the board (none: nothing) and opens its briefing.
void acceptJob();

}  // namespace galactic
