/*
 * Keeps the currency table D0000010 as a client dataset and answers lookups from it. The
 * constructor first asks whether the table exists. If not, it creates the table, its unique index
 * and the seed rows, inside a transaction when none is open. It then loads the dataset and renames
 * Moneda to Nombre. The lookups pass a key column, a result column and a key to the shared
 * QorDataSet helper. The listings, setters and creation statements share one TQorQuery, which each
 * use closes before reuse.
 */
#include "catalog/obj_monedas.h"

#include "catalog/sentencias.h"

namespace catalog {

namespace {

struct MonedaInicial {
    int codigo;
    const char* nombre;
};

// Codes as the customs data stores them: several are not the ISO numbers (real 76, euro 902).
constexpr MonedaInicial kMonedasIniciales[] = {
    {32, "PESOS ARGENTINOS"},     {36, "DOLARES AUSTRALIANOS"}, {76, "REAL BRASILERO"},
    {124, "DOLARES CANADIENSES"}, {152, "PESO CHILENO"},        {156, "YUANES RENMIBI"},
    {208, "CORONAS DANESAS"},     {392, "YENS JAPONESES"},      {484, "PESO MEXICANO"},
    {554, "DOLARES NEOZELANDES"}, {578, "CORONAS NORUEGAS"},    {600, "GUARANI"},
    {710, "RAND SUDAFRICANO"},    {752, "CORONAS SUECAS"},      {756, "FRANCOS SUIZOS"},
    {826, "LIBRAS ESTERLINAS"},   {840, "DOLARES AMERICANOS"},  {858, "PESO URUGUAYO"},
    {862, "BOLIVAR"},             {902, "EURO"},                {170, "PESO COLOMBIANO"},
    {604, "NUEVO SOL PERUANO"},   {792, "LIRA TURCA"},          {356, "RUPIA INDIA"},
    {643, "RUBLO RUSO"},
};

constexpr int kDolar = 840;

const QString kNombre = QStringLiteral("nombre");
const QString kCodigo = QStringLiteral("codigo");

} // namespace

// Cod is passed unchanged to CreateDataSet.
Tmonedas::Tmonedas(data::DBConn* Db, bool Cod) : cons(std::make_unique<data::TQorQuery>(Db, true))
{
    if (!existe_tabla()) {
        // Table, index and rows come together or not at all, so that a failed start is retried whole.
        const bool propia = Db && !Db->EnTransaccion();
        if (propia)
            Db->BeginTransaction();
        try {
            creo_tabla();
            if (propia)
                Db->EndTransaction();
        } catch (...) {
            // The query is closed before the rollback and before existe_tabla reuses it.
            cons->Close();
            if (propia)
                Db->RollbackTransaction();
            // Another program starting at the same time may have created it first.
            if (!existe_tabla())
                throw;
        }
    }
    data::TQorDataSet& ds = data::QorDataSet();
    // The dataset is loaded only after the creation step, so it reads the table created above.
    Data = ds.CreateDataSet(QStringLiteral("D0000010"), cons.get(), QString(), Cod, 0, QString(), QString());
    ds.Cambio_Nombre_Campo(QStringLiteral("Moneda"), QStringLiteral("Nombre"), *Data);
}

Tmonedas::~Tmonedas() = default;

bool Tmonedas::existe_tabla()
{
    // Existence is judged by whether this select succeeds; no seeded currency has code 0, so it
    // asks for no rows.
    return pruebo(*cons, {QStringLiteral("select * from D0000010"), QStringLiteral("where codigo=0")});
}

void Tmonedas::ejecuto(const QStringList& lineas) { catalog::ejecuto(*cons, lineas); }

void Tmonedas::creo_tabla()
{
    ejecuto({QStringLiteral("CREATE TABLE D0000010 ("), QStringLiteral("codigo integer,"),
             QStringLiteral("moneda varchar(240),"), QStringLiteral("signo varchar(3),"),
             QStringLiteral("cod_brou integer,"), QStringLiteral("mone_fact integer,"),
             QStringLiteral("cod_latu integer,"), QStringLiteral("codigo_dgi varchar(10))")});
    // The index comes before the rows, so a duplicate code in the seeds would make an insert fail
    // and undo the whole creation.
    creo_indice();
    cargo_monedas_iniciales();
}

void Tmonedas::creo_indice() { ejecuto({QStringLiteral("CREATE UNIQUE INDEX D0000010PX on D0000010 (codigo)")}); }

QStringList Tmonedas::monedas_iniciales()
{
    QStringList out;
    // vacio fills signo and codigo_dgi, and zeros fill cod_brou, mone_fact and cod_latu; the code
    // is right-justified, so 32 is written as " 32".
    const QString vacio = data::texto_sql(QString(), true, true);
    for (const MonedaInicial& m : kMonedasIniciales)
        out << QStringLiteral("INSERT INTO D0000010 VALUES(") + QString::number(m.codigo).rightJustified(3) +
                   QLatin1Char(',') + data::texto_sql(QString::fromLatin1(m.nombre), true, true) + QLatin1Char(',') +
                   vacio + QStringLiteral(",0,0,0,") + vacio + QLatin1Char(')');
    return out;
}

void Tmonedas::cargo_monedas_iniciales()
{
    for (const QString& s : monedas_iniciales())
        ejecuto({s});
}

void Tmonedas::cargo_combo(data::TLista& combo) { data::QorDataSet().cargo_combo_nombre(combo, *Data); }

int Tmonedas::doy_codigo(const QString& nombre) { return data::QorDataSet().doy_codigo(nombre, *Data); }

QString Tmonedas::doy_nombre(int codigo) { return data::QorDataSet().doy_nombre(codigo, *Data); }

// The lookup returns the code itself, so the answer is true only for a positive code that is
// found.
bool Tmonedas::existe(int codigo) { return data::QorDataSet().Doy_Valor_Int(kCodigo, kCodigo, codigo, *Data) > 0; }

QString Tmonedas::doy_nombre_latu(int codigo)
{
    return data::QorDataSet().Doy_Valor_Str(QStringLiteral("cod_latu"), kNombre, codigo, *Data);
}

QString Tmonedas::doy_signo(const QString& nombre)
{
    return data::QorDataSet().Doy_Valor_Str(kNombre, QStringLiteral("signo"), nombre, *Data);
}

QString Tmonedas::doy_signo_codigo(int cod)
{
    return data::QorDataSet().Doy_Valor_Str(kCodigo, QStringLiteral("signo"), cod, *Data);
}

int Tmonedas::doy_codigo_brou(const QString& nom)
{
    return data::QorDataSet().Doy_Valor_Int(kNombre, QStringLiteral("cod_brou"), nom, *Data);
}

int Tmonedas::doy_codigo_latu(const QString& nom)
{
    return data::QorDataSet().Doy_Valor_Int(kNombre, QStringLiteral("cod_latu"), nom, *Data);
}

int Tmonedas::doy_codigo_latu_por_cod(int cod)
{
    return data::QorDataSet().Doy_Valor_Int(kCodigo, QStringLiteral("cod_latu"), cod, *Data);
}

QString Tmonedas::doy_codigo_dgi(int codigo)
{
    return data::QorDataSet().Doy_Valor_Str(kCodigo, QStringLiteral("codigo_dgi"), codigo, *Data);
}

int Tmonedas::doy_codigo_signo(const QString& signo)
{
    return data::QorDataSet().Doy_Valor_Int(QStringLiteral("signo"), kCodigo, signo, *Data);
}

QString Tmonedas::doy_codigo_dna(int codigo)
{
    return data::QorDataSet().Doy_Valor_Str(kCodigo, QStringLiteral("cod_dna"), codigo, *Data);
}

QString Tmonedas::doy_codigo_externo(int codigo)
{
    return data::QorDataSet().Doy_Valor_Str(kCodigo, QStringLiteral("CodExterno"), codigo, *Data);
}

int Tmonedas::doy_codigo_por_externo(const QString& letras)
{
    return data::QorDataSet().Doy_Valor_Int(QStringLiteral("CodExterno"), kCodigo, letras, *Data);
}

// Clears the combo and adds name and code in dataset order. mone_fact must equal 1, while other
// columns must be positive; for example, cod_latu 0 is left out and 7 is kept.
void Tmonedas::lleno_por_columna(data::TLista& combo, const QString& columna)
{
    combo.Clear();
    const data::TQorClientDataset& d = *Data;
    const int cf = d.FieldByName(columna);
    const int cc = d.FieldByName(kCodigo);
    const int cn = d.FieldByName(kNombre);
    combo.BeginUpdate();
    for (int f = 0; f < d.RecordCount(); ++f) {
        const int v = d.AsInteger(f, cf);
        if (columna == QLatin1String("mone_fact") ? v == 1 : v > 0)
            combo.Add(d.AsString(f, cn), d.AsInteger(f, cc));
    }
    combo.EndUpdate();
}

void Tmonedas::cargo_monedas_fact(data::TLista& combo) { lleno_por_columna(combo, QStringLiteral("mone_fact")); }

void Tmonedas::cargo_combo_latu(data::TLista& combo) { lleno_por_columna(combo, QStringLiteral("cod_latu")); }

// Lists every loaded currency but the dollar, name only, in dataset order.
void Tmonedas::Cargo_Grid(data::TFilas& arbitrajes)
{
    arbitrajes.Clear();
    const data::TQorClientDataset& d = *Data;
    const int cc = d.FieldByName(kCodigo);
    const int cn = d.FieldByName(kNombre);
    arbitrajes.BeginUpdate();
    for (int f = 0; f < d.RecordCount(); ++f)
        if (d.AsInteger(f, cc) != kDolar)
            arbitrajes.Add({d.AsString(f, cn)});
    arbitrajes.EndUpdate();
}

// Each row's fields are turned into text in result order. The list is cleared only after Open, so
// a statement that throws there leaves the list as it was.
void Tmonedas::lleno_filas(data::TFilas& lista, const QStringList& sentencia)
{
    cons->Close();
    cons->SQL().clear();
    cons->SQL() << sentencia;
    cons->Open();
    lista.Clear();
    lista.BeginUpdate();
    for (; !cons->Eof(); cons->Next()) {
        QStringList columnas;
        for (int i = 0; i < cons->FieldCount(); ++i)
            columnas << cons->Fields(i).AsString();
        lista.Add(columnas);
    }
    lista.EndUpdate();
    // Closed at the end so that the next user of cons starts from a closed query.
    cons->Close();
}

void Tmonedas::cargo_stringGrig_arbitrajes(data::TFilas& lista)
{
    // Reads the database, so rows added after construction appear here, sorted by name.
    lleno_filas(lista, {QStringLiteral("select moneda from D0000010 where codigo <> 840 order by moneda")});
}

void Tmonedas::setFacturacion(int codigo)
{
    // mone_fact is set to 1, the one value lleno_por_columna accepts for invoicing.
    ejecuto({QStringLiteral("Update D0000010"), QStringLiteral("set mone_fact = ") + QString::number(1),
             QStringLiteral("Where codigo=") + QString::number(codigo)});
}

void Tmonedas::set_codigo_externo(int codigo, const QString& cod_externo)
{
    // Writes the CodExterno column, which creo_tabla does not create.
    ejecuto({QStringLiteral("Update D0000010"), QStringLiteral("set CodExterno=") + cons->StrQuoted(cod_externo),
             QStringLiteral("Where codigo=") + QString::number(codigo)});
}

void Tmonedas::listoCodigoDescripcion(data::TFilas& lista)
{
    // Each row holds the code, then the name, ordered by name.
    lleno_filas(lista, {QStringLiteral("select codigo, moneda from D0000010"), QStringLiteral("order by moneda")});
}

} // namespace catalog
