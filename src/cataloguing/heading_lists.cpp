/*
 * Fills the editor's drop-down boxes with the author or subject lines of a key search, and later
 * turns a picked see-reference line into the accepted heading it leads to. The core searches fill
 * the shared arrays `ListeAffichage` and `ListeNoLivresCritere` from index 1, and the loaders read
 * them right after, before any other search can replace them. Each list item is stored beside a
 * value: the accepted heading's number for a see-reference line, an invalid value otherwise.
 * `RemplacerRenvoiChoisi` relies on that value to know what to put in the box.
 */
#include "cataloguing/heading_lists.h"

#include "cataloguing/editor_lookups.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/text.h"
#include "platform/ui/wait_cursor.h"

namespace cataloguing {

using core::Trim;

namespace {

// The heading number behind line i of the last list, for a see-reference line only.
QVariant renvoiVers(int i) {
  // A line that is not a see-reference gets an invalid QVariant, which RemplacerRenvoiChoisi
  // treats as nothing to replace.
  if (!core::EstLigneRenvoi(core::ListeAffichage[i])) return {};
  return QVariant(core::Val(core::ListeNoLivresCritere[i]));
}

void afficherCompte(ListeDeroulante* box, QLabel* compte) {
  if (box->count() > 0) compte->setText(core::Str(box->count()));
}

}  // namespace

void ChargerListeAuteurs(ListeDeroulante* box, QLabel* compte, const QString& cle, int largeur, bool sansDoublons) {
  box->viderListe();
  int count = 0;
  core::RechercherAuteurs(cle, QStringLiteral(" "), int(Trim(cle).size()), count);
  if (count > 0) {
    const int lignes = core::RemplirListeAuteursRenvois(count);
    QStringList items;
    QVariantList valeurs;
    // The display arrays are 1-based and are read up to the number of lines the fill reports, not
    // up to the search count.
    for (int i = 1; i <= lignes; ++i) {
      const QString item = core::Left(core::ListeAffichage[i], largeur);
      // The comparison is with the previous raw line cut to the same width, not with the last kept
      // item. With largeur 50, two lines equal in their first 50 characters give one item even if
      // they differ further on.
      if (sansDoublons && i > 1 && core::Left(core::ListeAffichage[i - 1], largeur) == item) continue;
      items << item;
      // The value is appended only beside a kept item, so box index i and its data stay paired.
      valeurs << renvoiVers(i);
    }
    box->ajouterLignes(items, valeurs);
  }
  afficherCompte(box, compte);
}

void ChargerListeMatieres(ListeDeroulante* box, QLabel* compte, const QString& cle) {
  platform::ui::WaitCursor sablier;
  box->viderListe();
  int count = 0;
  core::RechercherMatieres(cle, int(Trim(cle).size()), count);
  if (count > 0) {
    const int lignes = core::RemplirListeMatieresRenvois(count);
    QStringList items;
    QVariantList valeurs;
    for (int i = 1; i <= lignes; ++i) {
      items << core::ListeAffichage[i];
      valeurs << renvoiVers(i);
    }
    box->ajouterLignes(items, valeurs);
  }
  afficherCompte(box, compte);
}

bool RemplacerRenvoiChoisi(ListeDeroulante* box, TypeVedette type, int largeur) {
  const int i = box->currentIndex();
  if (i < 0) return false;
  const QVariant vers = box->itemData(i);
  // There is nothing to replace when the item has no number, or when the user edited the text
  // after picking it.
  if (!vers.isValid() || box->currentText() != box->itemText(i)) return false;
  const long long numero = vers.toLongLong();
  const std::optional<QString> acceptee =
      type == TypeVedette::Auteur ? VedetteAuteur(numero) : VedetteMatiere(numero);
  // The box becomes empty when the lookup finds no heading for that number.
  box->setEditText(acceptee ? core::Pad(*acceptee, largeur) : QString());
  return true;
}

}  // namespace cataloguing
