/*
 * Reads and writes the current document, its listed columns, its title index rows and its other
 * titles through the shared database handle. Most routines take their inputs from globals rather
 * than arguments: NoLivreCourant chooses the document, and TitreCompCourant, CodetitCourant and
 * the like carry the title values. The results land in LivreCourant, ResultatA,
 * ListeNomsAutresTitres, NoSeqTitre and NoAutreTitre. LireAutresTitres sets NoSeqTitre, and
 * CreerAutreTitre adds one to it for the new row, so the list must be read before a title is
 * added.
 */
#include "core/documents.h"

#include "core/settings.h"
#include "core/text.h"

namespace core {

using platform::db::Shape;
using platform::db::Statement;
using platform::db::Transaction;
using Mode = platform::db::Recordset::Mode;

int LireFicheLivre() {
  // The row is opened editable by number. When no row matches, LivreTrouve is 0 and Image1Courante
  // keeps whatever value it had before.
  LivreCourant = db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {NoLivreCourant});
  LivreTrouve = LivreCourant.count();
  if (LivreTrouve > 0) {
    LivreCourant.moveFirst();
    Image1Courante = LivreCourant.str(QStringLiteral("Image1"));
  }
  return LivreTrouve;
}

bool LireLigneLivre(long long numero, LigneLivre& ligne) {
  // The statement is prepared once per run and returns at most one row. The order of these columns
  // must match the pointer list and the column indexes below.
  static const Shape forme = Shape::select(QStringLiteral("Livre"),
                                           {"support", "Section", "titre", "Stitre1", "Stitre2", "Auteur1", "codegenre",
                                            "Dewey", "DatePret", "DuréePret"},
                                           {"No_int_livre"}, nullptr, 1);
  Statement q(db(), forme);
  q.bind(1, numero);
  if (!q.step()) return false;
  int c = 0;
  // The eight text columns take indexes 0 to 7, so c ends at 8: DatePret is read at 8 and
  // DuréePret at 9.
  for (QString* texte : {&ligne.support, &ligne.section, &ligne.titre, &ligne.stitre1, &ligne.stitre2, &ligne.auteur1,
                         &ligne.codegenre, &ligne.dewey})
    *texte = q.text(c++);
  ligne.pretNul = q.isNull(c);
  ligne.datePret = platform::db::dateTimeValue(q.value(c));
  ligne.dureePret = q.integer(c + 1);
  return true;
}

void AjouterIndexTitre(long long noLivre) {
  static const Shape forme =
      Shape::insert(QStringLiteral("cllti"), {"titre", "auteur", "codetit", "NoStit", "Adrliv", "No_aut_titre"});
  Statement q(db(), forme);
  // Placeholders 1 to 6 follow the column order of the insert shape.
  q.bind(1, TitreCompCourant).bind(2, AuteurCompCourant).bind(3, CodetitCourant).bind(4, NoStitCourant);
  q.bind(5, noLivre);
  // Only an other title's entry carries the other title's number.
  if (CodetitCourant == QLatin1String("A")) q.bind(6, NoAutreTitre);
  else q.bindNull(6);
  q.run();
}

int SupprimerIndexTitre(const QString& titre, const QString& auteur, const QString& codetit, const QString& noStit,
                        long long noLivre) {
  // The values follow the placeholder order, with the document number first.
  return SupprimerPremier(QStringLiteral("cllti"),
                          QStringLiteral("\"Adrliv\" = ? AND \"codetit\" = ? AND \"NoStit\" = ? AND \"titre\" = ? "
                                         "AND \"auteur\" = ?"),
                          {noLivre, codetit, noStit, titre, auteur});
}

long long CreerAutreTitre() {
  Transaction t(db());
  // The number is taken inside the transaction, so the number and the new row are committed or
  // lost together.
  const long long n = PrendreNumero(QStringLiteral("Autre_titre"));
  Recordset r = OuvrirPourAjout(QStringLiteral("Autre_titre"));
  r.addNew();
  // Only the first 200 characters of a title and 70 of its author are kept.
  r.setField(QStringLiteral("titre"), Left(TitreCourant, 200));
  r.setField(QStringLiteral("auteur"), Left(AuteurCourant, 70));
  r.setField(QStringLiteral("CodeAuteur"), CodauteurCourant.left(1));
  r.setField(QStringLiteral("No_seq_titre"), NoSeqTitre + 1);
  r.setField(QStringLiteral("no_livre"), IndiceTravail);
  r.setField(QStringLiteral("No_int_aut_titre"), n);
  r.update();
  t.commit();
  // The globals change only after the commit, so a failed write leaves NoSeqTitre and NoAutreTitre
  // as they were.
  ++NoSeqTitre;
  NoAutreTitre = n;
  return n;
}

int LireAutresTitres(int& count) {
  ResultatA = db().select(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ?"), {NoLivreCourant},
                          QStringLiteral("\"No_seq_titre\""), Mode::Snapshot);
  const int lignes = ResultatA.count();
  // Example: 2,500 rows fill entries 1 to 2,000, and the truncation is signalled below.
  count = std::min(lignes, kCapaciteAutresTitres);
  for (int i = 1; i <= count; ++i) {
    ResultatA.moveTo(i - 1);
    // Each entry is 271 characters long: the title padded to 200, the author to 70 and the role
    // code to 1.
    ListeNomsAutresTitres[i] = Pad(Trim(ResultatA.str(QStringLiteral("titre"))), 200) +
                               Pad(Trim(ResultatA.str(QStringLiteral("auteur"))), 70) +
                               Pad(ResultatA.str(QStringLiteral("CodeAuteur")), 1);
    // Rows come in sequence order, so NoSeqTitre ends at the highest sequence among the rows read.
    NoSeqTitre = int(ResultatA.number(QStringLiteral("No_seq_titre")));
  }
  if (lignes > 0) ResultatA.moveFirst();
  if (lignes > kCapaciteAutresTitres) SignalerListeTronquee(kCapaciteAutresTitres);
  return count;
}

int SupprimerAutreTitre() {
  // The title is cut to 200 characters, as CreerAutreTitre stores it, so the match can hold. When
  // several rows match, the one with the lowest sequence goes first.
  return SupprimerPremier(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ? AND \"titre\" = ?"),
                          {NoLivreCourant, Left(TitreCourant, 200)}, QStringLiteral("\"No_seq_titre\""));
}

}  // namespace core
