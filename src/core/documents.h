#pragma once
// Documents (`Livre`), their other titles (`Autre_titre`) and the title index (`cllti`):
// the fixed-width document record that the editor and the imports fill and the save
// writes, the current document, and the routines that read and write these tables.

#include <QString>
#include <array>

#include "core/database.h"
#include "core/headings.h"
#include "core/text.h"

namespace core {

// A text of exactly N characters: whatever is assigned is cut to N or padded with blanks.
template <int N>
class TexteFixe {
 public:
  static constexpr int largeur = N;
  TexteFixe() : s_(N, QLatin1Char(' ')) {}
  TexteFixe(const QString& s) : s_(Pad(s, N)) {}  // NOLINT: assignment from text is the point
  TexteFixe& operator=(const QString& s) {
    s_ = Pad(s, N);
    return *this;
  }
  const QString& str() const { return s_; }
  operator const QString&() const { return s_; }  // NOLINT
  bool operator==(const QString& o) const { return s_ == o; }

 private:
  QString s_;
};

// The document record, field by field in its fixed order. Three columns travel in two
// pieces: the series (30 + 29), the first subject (30 + 40) and the inventory number (5 + 3).
// Reserved fields are kept blank. A default record is all blanks with a loan count of 0.
struct TypeFicheLivre {
  TexteFixe<5> identif;          // 1
  TexteFixe<20> codbarre;        // 2: the width of the column and of every look-up
  TexteFixe<13> ISBN;            // 3
  TexteFixe<60> titre;           // 4
  TexteFixe<5> Ext_annee;        // 5
  TexteFixe<5> Ext_Cote2;        // 6
  TexteFixe<5> adrst3;           // 7
  TexteFixe<50> Auteur1;         // 8
  TexteFixe<1> CodeAuteur1;      // 9
  TexteFixe<50> Auteur2;         // 10
  TexteFixe<1> CodeAuteur2;      // 11
  TexteFixe<50> Auteur3;         // 12
  TexteFixe<1> CodeAuteur3;      // 13
  TexteFixe<50> Auteur4;         // 14
  TexteFixe<1> CodeAuteur4;      // 15
  TexteFixe<50> Auteur5;         // 16
  TexteFixe<1> CodeAuteur5;      // 17
  TexteFixe<1> Mention;          // 18
  TexteFixe<4> annee;            // 19
  TexteFixe<20> lieu;            // 20
  TexteFixe<40> editeur;         // 21
  TexteFixe<3> Cote;             // 22
  TexteFixe<1> Mention_2;        // 23
  TexteFixe<1> Reserve24;        // 24
  TexteFixe<30> Collection;      // 25: series, characters 1-30
  TexteFixe<9> Dewey;            // 26
  TexteFixe<3> codegenre;        // 27
  TexteFixe<1> illustrat;        // 28
  TexteFixe<30> Matiere1;        // 29: first subject, characters 1-30
  TexteFixe<30> matiere2;        // 30
  TexteFixe<30> Matiere3;        // 31
  TexteFixe<30> Matiere4;        // 32
  TexteFixe<100> Notes;          // 33
  TexteFixe<3> DateAcquis;       // 34: acquisition date, packed
  TexteFixe<8> PrixLivre;        // 35
  TexteFixe<4> NBREPAGES;        // 36
  TexteFixe<2> frmat;            // 37
  TexteFixe<5> Lieustock;        // 38
  TexteFixe<1> Don;              // 39
  TexteFixe<2> DureeMaxPret;     // 40
  TexteFixe<50> Observation;     // 41
  TexteFixe<1> dispo;            // 42
  TexteFixe<5> adrliv2;          // 43
  qint16 TotalPret = 0;          // 44
  TexteFixe<5> DernEmprunt;      // 45: digits
  TexteFixe<3> Reserve46;        // 46
  TexteFixe<5> Emprunteur;       // 47: digits
  TexteFixe<3> Reserve48;        // 48
  TexteFixe<2> DureePret;        // 49
  TexteFixe<1> Reserve50;        // 50
  TexteFixe<5> Reserve51;        // 51
  TexteFixe<3> Reserve52;        // 52
  TexteFixe<5> Reserve53;        // 53
  TexteFixe<3> Reserve54;        // 54
  TexteFixe<5> Reserve55;        // 55
  TexteFixe<3> Reserve56;        // 56
  TexteFixe<5> Reserve57;        // 57
  TexteFixe<3> Reserve58;        // 58
  TexteFixe<5> Inventaire;       // 59: inventory number, characters 1-5
  TexteFixe<3> InventaireSuite;  // 60: inventory number, characters 6-8
  TexteFixe<1> Fonds;            // 61
  TexteFixe<12> Vitesse;         // 62
  TexteFixe<1> support;          // 63
  TexteFixe<60> ExtTitre;        // 64
  TexteFixe<60> Stitre1;         // 65
  TexteFixe<60> Stitre2;         // 66
  TexteFixe<255> Image1;         // 67: picture, relative to the data directory or a full path
  TexteFixe<1> Section;          // 68
  TexteFixe<29> CollectionSuite; // 69: series, characters 31-59
  TexteFixe<30> Lieu2;           // 70
  TexteFixe<40> Editeur2;        // 71
  TexteFixe<10> Ext_Nbpage;      // 72
  TexteFixe<10> CoteNo3;         // 73
  TexteFixe<10> numcollec;       // 74
  TexteFixe<60> Ext2_Titre;      // 75
  TexteFixe<40> Matiere1Suite;   // 76: first subject, characters 31-70
};

// The document being written by the editor, an import or the save.
inline TypeFicheLivre FicheLivre;

// The current document: its number (set by every screen that selects one) and its row
// (LivreCourant, in database.h). LivreTrouve: rows found by the last LireFicheLivre.
inline long long NoLivreCourant = 0;
inline int LivreTrouve = 0;
inline QString Image1Courante;  // picture file name of the current document, "" when none

// Working values of the title index and other-title routines.
inline QString TitreCourant;      // title text, or the sort title of a link
inline QString TitreCompCourant;  // title key (60 characters)
inline QString CodetitCourant;    // " " main title, "S" sub-title, "A" other title
inline QString NoStitCourant;     // "0", or "1"/"2" for the sub-titles
inline long long NoAutreTitre = 0;
inline int NoSeqTitre = 0;

inline constexpr int kCapaciteAutresTitres = 2000;
// Other titles of the current document: title (200), author (70), role code; from index 1.
inline std::array<QString, kCapaciteAutresTitres + 1> ListeNomsAutresTitres;

// Opens document NoLivreCourant as an editable LivreCourant; returns LivreTrouve (0 or 1).
int LireFicheLivre();

// The columns of a document that lists, the desk and histories show, read-only.
struct LigneLivre {
  QString support, section, titre, stitre1, stitre2, auteur1, codegenre, dewey;
  bool pretNul = true;  // DatePret is Null
  QDateTime datePret{};  // invalid when Null or unreadable
  long long dureePret = 0;
};
// Reads document `numero`'s listed columns without opening LivreCourant; false when it does
// not exist. A list of many documents pays one prepared statement per line, not a result.
bool LireLigneLivre(long long numero, LigneLivre& ligne);

// Adds a title index row from TitreCompCourant, AuteurCompCourant, CodetitCourant,
// NoStitCourant (and NoAutreTitre for an other title) for document `noLivre`.
void AjouterIndexTitre(long long noLivre);
// Deletes the first title index row with these five values; NbTrouves := rows matching.
int SupprimerIndexTitre(const QString& titre, const QString& auteur, const QString& codetit, const QString& noStit,
                        long long noLivre);

// Adds an other title (TitreCourant, AuteurCourant, CodauteurCourant) to document
// IndiceTravail with the next sequence number; NoAutreTitre := its new number (returned).
long long CreerAutreTitre();
// Reads the other titles of NoLivreCourant into ResultatA and ListeNomsAutresTitres.
int LireAutresTitres(int& count);
// Deletes the first other title of NoLivreCourant whose title is TitreCourant.
int SupprimerAutreTitre();

}  // namespace core
