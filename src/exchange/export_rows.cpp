/*
 * Reads documents from the Livre table and turns each one into the cells, headings and text lines
 * of the spreadsheet and delimited-text exports. LecteurDocuments fetches rows with the column
 * list kColonnes, which lireLigne unpacks in the same order. Valeurs and EnTetes then keep only
 * the ticked Case columns, and LigneTexte encodes one row of the text file in Windows-1252.
 * PertesExport gathers the replacements LigneTexte reports, names the first documents that lost
 * characters and builds the closing message.
 */
#include "exchange/export_rows.h"

#include <QDate>
#include <QTime>
#include <sqlite3.h>
#include <vector>

#include "core/database.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/files/cp1252.h"

namespace exchange {

namespace {

// The columns read, in the order lireLigne takes them.
const QString kColonnes = QStringLiteral(
    "No_int_livre, codbarre, ISBN, titre, ExtTitre, Ext2_Titre, Stitre1, Stitre2, "
    "Auteur1, Auteur2, Auteur3, Auteur4, Auteur5, CodeAuteur1, CodeAuteur2, CodeAuteur3, CodeAuteur4, CodeAuteur5, "
    "Mention, Mention_2, \"année\", \"Ext_année\", lieu, editeur, Lieu2, Editeur2, Cote, Ext_Cote2, CoteNo3, "
    "numcollec, Collection, Dewey, codegenre, illustrat, \"Matière1\", \"matière2\", \"Matière3\", \"Matière4\", "
    "Notes, DateAcquis, PrixLivre, NBREPAGES, Ext_Nbpage, frmat, Lieustock, \"DuréeMaxPret\", Observation, "
    "Vitesse, support, Section, Inventaire, \"Ext_matière1\", Don");

// Moves i on even for a NULL, so every call stays aligned with kColonnes; a NULL gives a null
// QString. The byte count from SQLite bounds the UTF-8 text.
QString texte(sqlite3_stmt* st, int& i) {
  const int col = i++;
  if (sqlite3_column_type(st, col) == SQLITE_NULL) return {};
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
}

// Dates are stored as ISO text, with or without the time.
QDateTime date(const QString& iso) {
  // Fewer than ten characters cannot hold the date part, so the result is an invalid QDateTime, as
  // it is for a date part that does not parse.
  if (iso.size() < 10) return {};
  const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
  if (!d.isValid()) return {};
  // The time is read from characters 11 to 18 only when at least 19 are present, so the character
  // between date and time is skipped whatever it is. A missing or unreadable time becomes
  // midnight.
  const QTime t = iso.size() >= 19 ? QTime::fromString(iso.mid(11, 8), Qt::ISODate) : QTime(0, 0);
  return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

// Each read moves i on by one column. The loops over auteurs, roles and matieres take one column
// per element, so those arrays must match the five, five and four columns kColonnes lists. A new
// column must go at the same place in both.
void lireLigne(sqlite3_stmt* st, DocumentExporte& d) {
  int i = 0;
  d.numero = sqlite3_column_int64(st, i++);
  ChampsEchange& c = d.champs;
  c.codbarre = texte(st, i);
  c.ISBN = texte(st, i);
  c.titre = texte(st, i);
  c.ExtTitre = texte(st, i);
  c.Ext2_Titre = texte(st, i);
  c.Stitre1 = texte(st, i);
  c.Stitre2 = texte(st, i);
  for (QString& a : c.auteurs) a = texte(st, i);
  for (QString& r : c.roles) r = texte(st, i);
  c.Mention = texte(st, i);
  c.Mention_2 = texte(st, i);
  c.annee = texte(st, i);
  c.Ext_annee = texte(st, i);
  c.lieu = texte(st, i);
  c.editeur = texte(st, i);
  c.Lieu2 = texte(st, i);
  c.Editeur2 = texte(st, i);
  c.Cote = texte(st, i);
  c.Ext_Cote2 = texte(st, i);
  c.CoteNo3 = texte(st, i);
  c.numcollec = texte(st, i);
  c.Collection = texte(st, i);
  c.Dewey = texte(st, i);
  c.codegenre = texte(st, i);
  c.illustrat = texte(st, i);
  for (QString& m : c.matieres) m = texte(st, i);
  c.Notes = texte(st, i);
  // An unreadable DateAcquis stays invalid, and Valeurs then writes it as an empty field.
  c.DateAcquis = date(texte(st, i));
  c.PrixLivre = texte(st, i);
  c.NBREPAGES = texte(st, i);
  c.Ext_Nbpage = texte(st, i);
  c.frmat = texte(st, i);
  c.Lieustock = texte(st, i);
  c.DureeMaxPret = texte(st, i);
  c.Observation = texte(st, i);
  c.Vitesse = texte(st, i);
  c.support = texte(st, i);
  c.Section = texte(st, i);
  c.Inventaire = texte(st, i);
  d.Ext_matiere1 = texte(st, i);
  d.Don = texte(st, i);
}

QString pad10(const QString& s) { return core::Pad(s, 10); }

}  // namespace

bool LecteurDocuments::lire(long long numero, DocumentExporte& d) {
  platform::db::StatementUse q(core::db(),
                               QStringLiteral("SELECT ") + kColonnes + QStringLiteral(" FROM Livre WHERE No_int_livre = ?"),
                               {numero});
  // Only the first matching row is read; no row means the number is gone.
  if (!q.step()) return false;
  lireLigne(q.get(), d);
  return true;
}

void LecteurDocuments::parcourir(long long dernier, const std::function<bool(const DocumentExporte&)>& recevoir) {
  // A piece of documents is read whole and the statement reset before the piece is handed
  // on, so no statement stays open while the file is written; between pieces a read of the
  // whole run may end (Database::betweenPieces). An export made while another desk writes
  // holds each document as it was when its piece was read: a document lent meanwhile shows
  // as lent or not, never half, and never twice, since each piece starts after the last
  // number of the one before.
  std::vector<DocumentExporte> piece;
  // apres is the last number already handed on. Each piece asks only for numbers above it, so rows
  // added or removed between pieces never shift the walk.
  long long apres = 0;
  for (;;) {
    piece.clear();
    {
      platform::db::StatementUse q(core::db(),
                                   QStringLiteral("SELECT ") + kColonnes +
                                       QStringLiteral(" FROM Livre WHERE No_int_livre > ? AND No_int_livre <= ? "
                                                      "ORDER BY No_int_livre LIMIT ?"),
                                   {apres, dernier, kDocumentsParPiece});
      while (q.step()) {
        piece.emplace_back();
        lireLigne(q.get(), piece.back());
      }
    }
    for (const DocumentExporte& d : piece)
      if (!recevoir(d)) return;
    // A piece shorter than the limit was the last. With dernier 600 and every number present, the
    // pieces cover 1–256, 257–512 and 513–600 (88 rows), and the walk ends after the third. With
    // exactly 512 rows, a third, empty query is needed to see the end.
    if (int(piece.size()) < kDocumentsParPiece) return;
    apres = piece.back().numero;
    // Reached only when a full piece may be followed by another.
    core::db().betweenPieces();
  }
}

Coches CochesInitiales() {
  Coches c{};
  // Nine boxes start ticked: main title, first author, publisher, series, medium, section,
  // classification, location and Dewey.
  for (Case k : {CaseTitre1, CaseAuteur1, CaseEditeur, CaseCollection, CaseSupport, CaseSection, CaseCodeGenre,
                 CaseLocalisation, CaseDewey})
    c[k] = true;
  return c;
}

QStringList EnTetes(const Coches& coches) {
  const bool fr = core::Francais();
  // Both tables are indexed by Case and must keep its order and its 27 entries. The acquisition
  // date heading is added whether or not anything is ticked, matching the date Valeurs always
  // adds.
  static const std::array<const char*, kNbCases> francais = {
      "TITRE 1",       "SOUS/TITRE 1",  "SOUS/TITRE 2",  "AUTEUR 1",   "CODE AUTEUR 1", "AUTEUR 2",
      "CODE AUTEUR 2", "AUTEUR 3",      "CODE AUTEUR 3", "AUTEUR 4",   "CODE AUTEUR 4", "AUTEUR 5",
      "CODE AUTEUR 5", "MATIERE 1",     "MATIERE 2",     "MATIERE 3",  "MATIERE 4",     "EDITEUR",
      "COLLECTION",    "SUPPORT",       "SECTION",       "CODE GENRE", "LOCALISATION",  "DEWEY",
      "CODE BARRE",    "PROPRIETAIRE",  "NO INVENTAIRE"};
  static const std::array<const char*, kNbCases> anglais = {
      "TITLE 1",       "SUBTITLE 1",    "SUBTITLE 2",     "AUTHOR 1",      "AUTHOR CODE 1", "AUTHOR 2",
      "AUTHOR CODE 2", "AUTHOR 3",      "AUTHOR CODE 3",  "AUTHOR 4",      "AUTHOR CODE 4", "AUTHOR 5",
      "AUTHOR CODE 5", "SUBJECT 1",     "SUBJECT 2",      "SUBJECT 3",     "SUBJECT 4",     "PUBLISHER",
      "COLLECTION",    "MEDIA",         "AUDIENCE",       "CLASSIFICATION", "STORAGE PLACE", "DEWEY",
      "BAR CODE",      "OWNER",         "INVENTORY NO"};
  QStringList t;
  for (int k = 0; k < kNbCases; ++k)
    if (coches[std::size_t(k)]) t << QString::fromLatin1(fr ? francais[std::size_t(k)] : anglais[std::size_t(k)]);
  t << (fr ? QStringLiteral("DATE ACQUISITION") : QStringLiteral("PURCHASE DATE"));
  return t;
}

QString MotSupport(const QString& support) {
  // Codes are compared after trimming, but an unknown one is padded as it came, surrounding blanks
  // included. Only D depends on the language; L and B give the same fixed word in both.
  const QString s = core::Trim(support);
  if (s == QLatin1String("L")) return pad10(QStringLiteral("Livre"));
  if (s == QLatin1String("B")) return pad10(QStringLiteral("Book"));
  if (s == QLatin1String("D")) return pad10(core::Francais() ? QStringLiteral("Disque") : QStringLiteral("Disc"));
  if (s == QLatin1String("V")) return pad10(QStringLiteral("Video"));
  if (s == QLatin1String("C")) return pad10(QStringLiteral("CD-ROM"));
  return pad10(support);
}

QString MotSection(const QString& section) {
  const QString s = core::Trim(section);
  const bool fr = core::Francais();
  if (s == QLatin1String("A")) return pad10(fr ? QStringLiteral("Adulte") : QStringLiteral("Adult"));
  // J is named only in French and C only in English. Otherwise they fall through, so "J" in the
  // English edition comes out as "J" padded to 10.
  if (fr && s == QLatin1String("J")) return pad10(QStringLiteral("Jeune"));
  if (!fr && s == QLatin1String("C")) return pad10(QStringLiteral("Children"));
  return pad10(section);
}

QStringList Valeurs(const DocumentExporte& d, const Coches& coches) {
  const ChampsEchange& c = d.champs;
  // The switch covers every box except the ten author boxes, which fall through to the arithmetic
  // below.
  auto valeur = [&](int k) -> QString {
    switch (k) {
      case CaseTitre1: return c.titre + c.ExtTitre + c.Ext2_Titre;
      case CaseTitre2: return c.Stitre1;
      case CaseTitre3: return c.Stitre2;
      case CaseMatiere1: return c.matieres[0] + d.Ext_matiere1;
      case CaseMatiere2: return c.matieres[1];
      case CaseMatiere3: return c.matieres[2];
      case CaseMatiere4: return c.matieres[3];
      case CaseEditeur: return c.editeur;
      case CaseCollection: return c.Collection;
      case CaseSupport: return MotSupport(c.support);
      case CaseSection: return MotSection(c.Section);
      case CaseCodeGenre: return c.codegenre;
      case CaseLocalisation: return c.Lieustock;
      case CaseDewey: return c.Dewey;
      case CaseCode_barre: return c.codbarre;
      case CaseProprio: return d.Don;
      case CaseInventaire: return c.Inventaire;
      default: break;
    }
    // Authors and their role labels alternate from CaseAuteur1 on.
    const int rang = (k - CaseAuteur1) / 2;
    if ((k - CaseAuteur1) % 2 == 0) return c.auteurs[std::size_t(rang)];
    return core::LibelleFonctionAuteur(c.roles[std::size_t(rang)]);
  };
  QStringList v;
  // Values without the blanks that pad them to their column widths: a cell or a field holds
  // the value alone.
  for (int k = 0; k < kNbCases; ++k)
    if (coches[std::size_t(k)]) v << core::Trim(valeur(k));
  // The date is always the last value, with a two-digit year. An invalid date gives an empty
  // field, so the column count stays the same.
  v << (c.DateAcquis.isValid() ? c.DateAcquis.date().toString(QStringLiteral("dd/MM/yy")) : QString());
  return v;
}

QByteArray LigneTexte(const QStringList& valeurs, const QString& separateur, bool cr, bool lf,
                      platform::files::Cp1252Replacements* remplaces, QList<qsizetype>* valeursPerdues) {
  // r counts this line alone and is added to remplaces only at the end.
  platform::files::Cp1252Replacements r;
  // Each value is written on its own, so a "?" is known by its column.
  const auto octets = [&r](const QString& texte) { return platform::files::toCp1252BaseLetters(texte, r); };
  QByteArray ligne;
  for (qsizetype i = 0; i < valeurs.size(); ++i) {
    const QString& v = valeurs[i];
    // The separator is converted before avant is read. A separator character the code page lacks
    // is counted in the totals but never put down to a value.
    if (i > 0) ligne += octets(separateur);
    // Quoting needs a separator; with an empty one, values are written as they are. With ";", the
    // values a and b;c give a;"b;c" and then the line end.
    const bool aCiter = !separateur.isEmpty() &&
                        (v.contains(separateur) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\r')) ||
                         v.contains(QLatin1Char('\n')));
    const qsizetype avant = r.questionMarks;
    if (aCiter) {
      QString cite = v;
      cite.replace(QLatin1String("\""), QLatin1String("\"\""));
      ligne += octets(QLatin1Char('"') + cite + QLatin1Char('"'));
    } else {
      ligne += octets(v);
    }
    // A value is listed once, by its index in valeurs, when its conversion added at least one "?".
    if (valeursPerdues && r.questionMarks > avant) *valeursPerdues << i;
  }
  // CR LF always closes the line after the optional CR and LF, so with both set the line ends CR
  // LF CR LF.
  if (cr) ligne += '\r';
  if (lf) ligne += '\n';
  ligne += "\r\n";
  if (remplaces) *remplaces += r;
  return ligne;
}

void PertesExport::noter(const DocumentExporte& d, const QStringList& champs) {
  if (champs.isEmpty()) return;
  // Only the first kDocumentsNommes (20) documents are named, each with its title trimmed; every
  // later one only adds one to autres_.
  if (documents_.size() < kDocumentsNommes) documents_.push_back({d.numero, core::Trim(d.champs.titre), champs});
  else ++autres_;
}

QString PertesExport::message() const {
  // Without any replacement the message is empty, even if noter named documents.
  if (remplaces.total() == 0) return {};
  const bool fr = core::Francais();
  QStringList lignes{
      core::FrEn(QStringLiteral("Caractères absents du jeu de caractères Windows remplacés : %1 (%2 par leur lettre "
                                "de base, %3 par « ? »)."),
                 QStringLiteral("Characters missing from the Windows character set replaced: %1 (%2 by their base "
                                "letter, %3 by \"?\")."))
          .arg(QString::number(remplaces.total()), QString::number(remplaces.baseLetters),
               QString::number(remplaces.questionMarks))};
  // Without named documents, for instance when every replacement was a base letter, the count line
  // is the whole message.
  if (documents_.isEmpty()) return lignes.front();
  lignes << (fr ? QStringLiteral("Sans équivalent, écrits « ? » :") : QStringLiteral("With no equivalent, written as \"?\":"));
  for (const Document& d : documents_)
    lignes << (fr ? QStringLiteral("n° %1 « %2 » : %3") : QStringLiteral("no. %1 \"%2\": %3"))
                      .arg(QString::number(d.numero), d.titre, d.champs.join(QStringLiteral(", ")));
  if (autres_ > 0)
    lignes << (fr ? QStringLiteral("et %1 autres documents.") : QStringLiteral("and %1 more documents."))
                      .arg(QString::number(autres_));
  return lignes.join(QLatin1Char('\n'));
}

}  // namespace exchange
