#pragma once
// Deleting a list of documents in one go: each goes through the catalogue deletion, all of
// them in one transaction, so a failure part-way leaves the catalogue as it was.

#include <QString>
#include <vector>

namespace statistics {

struct IssueSuppressionEnSerie {
  bool reussi = false;  // false: an error was reported and nothing is deleted
  int supprimes = 0;    // documents deleted; a number listed twice is deleted once
};

// Why the list cannot be deleted now, empty when it can: it names the documents out on loan,
// or those deleted since they were listed. A batch is deleted whole or not at all.
QString RefusSuppressionEnSerie(const std::vector<long long>& numeros);
// Beep and the refusal's message box.
void SignalerRefusEnSerie(const QString& refus);

// Deletes `numeros` in list order under the progress window, its bar over the list. The
// refusal above is read again inside the transaction; when it holds, it is shown (after the
// transaction) and nothing is deleted.
IssueSuppressionEnSerie SupprimerDocumentsEnSerie(const std::vector<long long>& numeros);

}  // namespace statistics
