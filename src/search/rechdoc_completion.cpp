// Auto-completion of the simple search's value: when the typed text reaches the completion
// length, the value list is reloaded with the headings that start like it.

#include <QCursor>

#include "core/comparison_key.h"
#include "core/headings.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/wait_cursor.h"
#include "search/completion.h"
#include "search/lookups.h"
#include "search/rechdoc.h"
#include "search/state.h"

namespace search {

using core::Trim;

namespace {

// Length after trimming, so surrounding blanks never count toward the completion length.
int longueur(const QString& s) { return int(Trim(s).size()); }

}  // namespace

void Rechdoc::chargerAuteurs(const QString& cle) {
  // The state is set before loading, so a longer key under the same criterion does not reload the
  // list.
  EtatListeAuteurs = 1;
  const LignesCompletion l = LignesAuteurs(cle);
  chargerValeurs(l.lignes, l.numeros);
}

void Rechdoc::chargerMatieres(const QString& cle) {
  EtatListeMatieres = 1;
  const LignesCompletion l = LignesMatieres(cle);
  chargerValeurs(l.lignes, l.numeros);
}

void Rechdoc::chargerEditeursOuCollections(bool editeurs, const QString& cle) {
  (editeurs ? EtatListeNom : EtatListeCollection) = 1;
  chargerValeurs(editeurs ? LignesEditeurs(cle) : LignesCollections(cle));
}

void Rechdoc::chargerDewey(bool livre, const QString& valeur) {
  (livre ? EtatListeValeur1 : EtatListeValeur2) = 1;
  // Dewey lists are searched with the typed value through CleDeweySaisie, not with the comparison
  // key.
  const LignesCompletion l = LignesDewey(livre, CleDeweySaisie(valeur));
  chargerValeurs(l.lignes, l.numeros);
}

void Rechdoc::CompleterValRecherche() {
  const QString valeur = ValRecherche->currentText();
  // A line just picked from the list is no typing.
  if (ValRecherche->findText(valeur, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  const int n = core::Nbrechcar;
  // Under the author criterion, fewer than two characters reset all six states, so the next long
  // enough typing may reload any list.
  if (AuteurSel->isChecked() && longueur(valeur) < 2) {
    NbreValRech->clear();
    EtatListeAuteurs = EtatListeNom = EtatListeCollection = EtatListeMatieres = 0;
    EtatListeValeur1 = EtatListeValeur2 = 0;
  }
  const QString cle = core::CalculerComp(valeur, 20, 0);
  const int lc = longueur(cle);
  bool recharger = false;
  // A list reloads when the key reaches exactly n characters, or goes beyond n while its state is
  // still 0. With n=3, "Dup" loads the list, and "Dupo" loads only if nothing was loaded.
  // Publishers and collections compare the untrimmed value size.
  if (AuteurSel->isChecked())
    recharger = (longueur(valeur) >= n && lc == n) || (lc > n && ValRecherche->count() == 0 && EtatListeAuteurs == 0);
  else if (Editeur->isChecked())
    recharger = (valeur.size() >= n && lc == n) || (lc > n && EtatListeNom == 0);
  else if (Collection->isChecked())
    recharger = (valeur.size() >= n && lc == n) || (lc > n && EtatListeCollection == 0);
  else if (Matiere->isChecked())
    recharger = (longueur(valeur) >= n && lc == n) || (lc > n && EtatListeMatieres == 0);
  else if (Dewey1->isChecked())
    recharger = EtatListeValeur1 == 0 && longueur(valeur) == n;
  else if (Dewey2->isChecked())
    recharger = EtatListeValeur2 == 0 && longueur(valeur) == n;
  if (!recharger) return;
  DeroulerOuCompleter(valeur, cle);
}

void Rechdoc::DeroulerValRecherche() {
  const QString valeur = ValRecherche->currentText();
  const QString cle = core::CalculerComp(valeur, 20, 0);
  bool recharger = false;
  if (AuteurSel->isChecked())
    recharger = longueur(valeur) >= 3 && !(longueur(cle) >= core::Nbrechcar && ValRecherche->count() > 0);
  else if (Editeur->isChecked() || Collection->isChecked())
    recharger = valeur.size() >= 3;
  else if (Matiere->isChecked() || Dewey1->isChecked() || Dewey2->isChecked())
    recharger = longueur(valeur) >= 3;
  if (!recharger) return;
  DeroulerOuCompleter(valeur, cle);
}

// Empties the list, blanks the count, loads the criterion's headings and shows their count.
void Rechdoc::DeroulerOuCompleter(const QString& valeur, const QString& cle) {
  platform::ui::WaitCursor sablier;
  ValRecherche->viderListe();
  NbreValRech->clear();
  if (AuteurSel->isChecked()) chargerAuteurs(cle);
  else if (Matiere->isChecked()) chargerMatieres(cle);
  else if (Editeur->isChecked()) chargerEditeursOuCollections(true, cle);
  else if (Collection->isChecked()) chargerEditeursOuCollections(false, cle);
  else if (Dewey1->isChecked()) chargerDewey(true, valeur);
  else if (Dewey2->isChecked()) chargerDewey(false, valeur);
  // With no lines loaded, the count label stays blank rather than showing 0.
  if (ValRecherche->count() > 0) NbreValRech->setText(core::Str(ValRecherche->count()));
}

}  // namespace search
