#pragma once
// Deleting a list of documents in one go: each goes through the catalogue deletion, all of
// them in one transaction, so a failure part-way leaves the catalogue as it was.

#include <vector>

namespace statistics {

struct IssueSuppressionEnSerie {
  bool reussi = false;  // false: an error was reported and nothing is deleted
  int supprimes = 0;    // documents deleted; a document already gone is skipped
};

// Deletes `numeros` in list order under the progress window, its bar over the list.
IssueSuppressionEnSerie SupprimerDocumentsEnSerie(const std::vector<long long>& numeros);

}  // namespace statistics
