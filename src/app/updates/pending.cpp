/*
 * Turns an offer into a JSON object with version and notes.
 */
#include "app/updates/pending.h"

namespace corvani::app {

Json to_json(const UpdateOffer& offer) {
  return json_object({{"version", offer.version}, {"notes", offer.notes}});
}

}  // namespace corvani::app
