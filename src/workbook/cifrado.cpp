/*
 * Derives the keys of workbooks encrypted with the built-in password and decrypts with them. For
 * an .xls, CifradoXls reads the FILEPASS body, hashes the password with its salt (MD5 for Excel
 * 97, SHA-1 for CryptoAPI) and checks the verifier; aplico then XORs any range of the workbook
 * stream with an RC4 key stream made again for each 1024-byte block and cached in Estado. For an
 * .xlsx, descifro_paquete picks standard encryption (clave_estandar, AES-ECB over the whole
 * package) or agile encryption (clave_agil, AES-CBC with a new vector every 4096 bytes) from the
 * EncryptionInfo version and decrypts the package in place. Resumen and Cifra hold OpenSSL handles
 * and turn each OpenSSL failure into ErrorLibro; a verifier that does not match ends in
 * protegido_con_contrasena.
 */
#include "workbook/cifrado.h"

#include "workbook/compuesto.h"

#include <QXmlStreamReader>
#include <QtEndian>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <optional>

namespace workbook
{

namespace
{

// Every key in this file is hashed from this text, taken as UTF-16 by utf16() and never as UTF-8.
const QString CLAVE_PREDETERMINADA = QStringLiteral("VelvetSweatshop");

// Agile encryption repeats the password hash at most this often: beyond it the format gives no
// workbook, only a way to keep the reader busy.
constexpr std::uint32_t MAX_VUELTAS = 10'000'000;
constexpr qsizetype MAX_INFO = 1024 * 1024; // EncryptionInfo: a few hundred bytes of XML in practice
constexpr std::uint32_t SEGMENTO = 4096;    // agile encryption keys each 4096 bytes of the package apart

// Used for each encryption method or parameter this file does not read; `cual` names it in the
// message.
[[noreturn]] void metodo_desconocido(const QString& cual)
{
    throw ErrorLibro(
        QStringLiteral("El libro está protegido con contraseña por un método que no se puede leer "
                       "(%1): ábralo en Excel y guárdelo sin contraseña.")
            .arg(cual));
}

[[noreturn]] void danado(const QString& causa)
{
    throw ErrorLibro(QStringLiteral("El libro cifrado está dañado: %1.").arg(causa));
}

[[noreturn]] void sin_openssl(const char* que)
{
    throw ErrorLibro(QStringLiteral("No se puede descifrar el libro: OpenSSL no ofrece %1 en este equipo.")
                         .arg(QLatin1String(que)));
}

// UTF-16 little-endian without a byte-order mark: 'A' (0x0041) becomes the bytes 0x41, 0x00.
QByteArray utf16(const QString& s)
{
    QByteArray b;
    b.reserve(s.size() * 2);
    for (QChar c : s) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

// Four bytes, low byte first: 258 gives 02 01 00 00, the form in which block numbers and counters
// go into the hashes.
QByteArray le32(std::uint32_t v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}

// RC4 lives in OpenSSL 3's legacy provider: it is loaded into a library context of our own, so the
// process's default context keeps only what the system configures.
OSSL_LIB_CTX* contexto_rc4()
{
    // Made once for the process; when either provider fails to load, the context is freed and null
    // is kept, and the .xls reader checks for that null before asking for RC4.
    static OSSL_LIB_CTX* const ctx = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        if (c && (!OSSL_PROVIDER_load(c, "legacy") || !OSSL_PROVIDER_load(c, "default"))) {
            OSSL_LIB_CTX_free(c);
            c = nullptr;
        }
        return c;
    }();
    return ctx;
}

class Resumen
{
public:
    // Fetched from the default library context; a failed fetch or context frees whatever was made
    // here and throws, since the destructor does not run for a constructor that throws.
    explicit Resumen(const char* nombre) : md_(EVP_MD_fetch(nullptr, nombre, nullptr)), ctx_(EVP_MD_CTX_new())
    {
        if (!md_ || !ctx_) {
            liberar();
            sin_openssl(nombre);
        }
    }
    ~Resumen() { liberar(); }
    Resumen(const Resumen&) = delete;
    Resumen& operator=(const Resumen&) = delete;

    int largo() const { return EVP_MD_get_size(md_); }
    // The hash of the pieces one after another, into `salida` (largo() bytes).
    void de(std::initializer_list<QByteArrayView> partes, unsigned char* salida)
    {
        // The context is initialised again on every call, so one Resumen serves many hashes in
        // turn; `salida` may also be one of the inputs, since all updates run before Final writes
        // it.
        unsigned n = 0;
        bool bien = EVP_DigestInit_ex2(ctx_, md_, nullptr) == 1;
        for (QByteArrayView p : partes)
            bien = bien && EVP_DigestUpdate(ctx_, p.data(), std::size_t(p.size())) == 1;
        if (!bien || EVP_DigestFinal_ex(ctx_, salida, &n) != 1) sin_openssl("el cálculo de resúmenes");
    }
    QByteArray de(std::initializer_list<QByteArrayView> partes)
    {
        // The size comes from the algorithm: 16 bytes for MD5, 20 for SHA-1, up to 64 for SHA-512.
        QByteArray r(largo(), Qt::Uninitialized);
        de(partes, reinterpret_cast<unsigned char*>(r.data()));
        return r;
    }

private:
    void liberar()
    {
        EVP_MD_free(md_);
        EVP_MD_CTX_free(ctx_);
    }
    EVP_MD* md_;
    EVP_MD_CTX* ctx_;
};

// A cipher that decrypts in place, without padding.
class Cifra
{
public:
    // `contexto` null means the default library context; RC4 passes the one from contexto_rc4().
    Cifra(const char* nombre, OSSL_LIB_CTX* contexto = nullptr)
        : cifra_(EVP_CIPHER_fetch(contexto, nombre, nullptr)), ctx_(EVP_CIPHER_CTX_new()), nombre_(nombre)
    {
        if (!cifra_ || !ctx_) {
            liberar();
            sin_openssl(nombre);
        }
    }
    ~Cifra() { liberar(); }
    Cifra(const Cifra&) = delete;
    Cifra& operator=(const Cifra&) = delete;

    void clave(QByteArrayView clave, QByteArrayView iv = {})
    {
        const auto* k = reinterpret_cast<const unsigned char*>(clave.data());
        const auto* v = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
        // The cipher is set first without a key so that the key length can be set before the key
        // itself (RC4 takes keys of several lengths); padding is off so that each update returns
        // as many bytes as it took. Each call starts the cipher over: an RC4 stream restarts from
        // its key.
        if (EVP_DecryptInit_ex2(ctx_, cifra_, nullptr, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_set_key_length(ctx_, int(clave.size())) != 1 ||
            EVP_DecryptInit_ex2(ctx_, nullptr, k, v, nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1)
            sin_openssl(nombre_);
    }
    // A new initialisation vector for the same key.
    void vector(QByteArrayView iv)
    {
        // Keeps the key and the cipher, and restarts the chaining from `iv`.
        if (EVP_DecryptInit_ex2(ctx_, nullptr, nullptr, reinterpret_cast<const unsigned char*>(iv.data()),
                                nullptr) != 1)
            sin_openssl(nombre_);
    }
    // `n` a whole number of blocks for a block cipher.
    void descifro(char* datos, std::size_t n)
    {
        auto* p = reinterpret_cast<unsigned char*>(datos);
        // In pieces of at most 2^30 bytes so that each length fits an int: 3 GiB goes as three
        // updates of 1 GiB.
        for (std::size_t hecho = 0; hecho < n;) {
            const int k = int(std::min<std::size_t>(n - hecho, 1 << 30));
            int salida = 0;
            // Without padding the output has the input's length; anything else is taken as an
            // OpenSSL failure.
            if (EVP_DecryptUpdate(ctx_, p + hecho, &salida, p + hecho, k) != 1 || salida != k)
                sin_openssl(nombre_);
            hecho += std::size_t(k);
        }
    }
    QByteArray descifro(QByteArray datos)
    {
        descifro(datos.data(), std::size_t(datos.size()));
        return datos;
    }

private:
    void liberar()
    {
        EVP_CIPHER_free(cifra_);
        EVP_CIPHER_CTX_free(ctx_);
    }
    EVP_CIPHER* cifra_;
    EVP_CIPHER_CTX* ctx_;
    const char* nombre_;
};

// `b` cut or completed with `relleno` to `n` bytes, as the agile keys and vectors are.
QByteArray ajusto(QByteArray b, qsizetype n, char relleno)
{
    // A 20-byte SHA-1 hash fitted to a 16-byte AES-128 key loses its last 4 bytes; fitted to a
    // 32-byte AES-256 key it gets 12 bytes of `relleno` appended.
    if (b.size() > n)
        b.truncate(n);
    else
        b.append(n - b.size(), relleno);
    return b;
}

// ---- ECMA-376 standard encryption: AES in ECB mode, the key from SHA-1 ----

struct ClaveEstandar {
    QByteArray clave;
    const char* cifra;
};

// The key and cipher of standard encryption, read from the EncryptionInfo stream; throws unless
// the built-in password's verifier matches.
ClaveEstandar clave_estandar(const QByteArray& info)
{
    // Version, flags, header size, the header, then the verifier.
    if (info.size() < 12) danado(QStringLiteral("la descripción del cifrado está cortada"));
    const char* d = info.constData();
    // Flags at offset 4 and the header size at offset 8; the header must hold at least 32 bytes
    // and fit in what follows the 12 bytes before it.
    const std::uint32_t banderas = u32(d + 4), largo_cabecera = u32(d + 8);
    if (largo_cabecera < 32 || largo_cabecera > std::uint32_t(info.size() - 12))
        danado(QStringLiteral("la cabecera del cifrado no cabe en su descripción"));
    if ((banderas & 0x10) != 0) metodo_desconocido(QStringLiteral("cifrado externo"));
    if ((banderas & 0x24) != 0x24) metodo_desconocido(QStringLiteral("cifrado estándar sin AES"));
    const char* h = d + 12;
    // In the header: the algorithm id at +8, the hash id at +12 and the key size in bits at +16.
    const std::uint32_t algoritmo = u32(h + 8), resumen = u32(h + 12), bits = u32(h + 16);
    if (resumen != 0 && resumen != 0x8004)
        metodo_desconocido(QStringLiteral("resumen %1").arg(resumen, 4, 16, QLatin1Char('0')));
    const char* cifra = nullptr;
    if ((algoritmo == 0x660E || algoritmo == 0) && bits == 128)
        cifra = "AES-128-ECB";
    else if (algoritmo == 0x660F && bits == 192)
        cifra = "AES-192-ECB";
    else if (algoritmo == 0x6610 && bits == 256)
        cifra = "AES-256-ECB";
    else
        metodo_desconocido(
            QStringLiteral("algoritmo %1 de %2 bits").arg(algoritmo, 4, 16, QLatin1Char('0')).arg(bits));

    // `v` is where the verifier begins: a salt size that must be 16, the 16-byte salt, the 16-byte
    // verifier, a 4-byte size and a 32-byte encrypted hash, 72 bytes in all.
    const qsizetype v = 12 + qsizetype(largo_cabecera);
    if (info.size() < v + 4 + 16 + 16 + 4 + 32 || u32(d + v) != 16)
        danado(QStringLiteral("el verificador de la contraseña está cortado"));
    const QByteArray sal = info.mid(v + 4, 16);
    // The encrypted hash starts at v + 40, past the 4-byte size field at v + 36.
    const QByteArray verificador = info.mid(v + 20, 16), resumen_cifrado = info.mid(v + 40, 32);

    // The password hashed with the salt, then 50,000 times with a counter; the key from it as
    // CryptoAPI derives one.
    Resumen sha1("SHA1");
    unsigned char hash[20];
    sha1.de({sal, utf16(CLAVE_PREDETERMINADA)}, hash);
    for (std::uint32_t i = 0; i < 50000; ++i) {
        const QByteArray n = le32(i);
        sha1.de({n, QByteArrayView(hash, 20)}, hash);
    }
    // The last hash with block number 0 appended.
    const QByteArray final = sha1.de({QByteArrayView(hash, 20), le32(0)});
    // A 64-byte buffer of 0x36 and one of 0x5C, each XORed in its first 20 bytes with that hash
    // and hashed; the two 20-byte hashes give 40 bytes, of which the key takes bits / 8: 16, 24 or
    // 32.
    QByteArray x1(64, 0x36), x2(64, 0x5C);
    for (int i = 0; i < 20; ++i) {
        x1[i] = char(x1[i] ^ final[i]);
        x2[i] = char(x2[i] ^ final[i]);
    }
    const QByteArray clave = (sha1.de({x1}) + sha1.de({x2})).left(qsizetype(bits / 8));

    Cifra aes(cifra);
    aes.clave(clave);
    const QByteArray verificado = aes.descifro(verificador);
    // Keyed again so that the hash is decrypted from a fresh start, not after the verifier.
    aes.clave(clave);
    // The encrypted hash fills two AES blocks, 32 bytes; only its first 20 are the SHA-1 of the
    // verifier.
    if (sha1.de({verificado}) != aes.descifro(resumen_cifrado).left(20)) protegido_con_contrasena();
    return {clave, cifra};
}

// ---- ECMA-376 agile encryption: the parameters in XML, AES in CBC mode ----

struct Agil {
    QByteArray sal;
    // `bits` the key size, `bloque` the cipher block size (only 16 is accepted), `largo_resumen`
    // the hash size the XML declares.
    int bits = 0, bloque = 0, largo_resumen = 0;
    QByteArray resumen; // OpenSSL's name of the hash
    const char* cifra = nullptr;
};

// A value in base64; encrypted values come in whole AES blocks.
QByteArray base64(const QXmlStreamAttributes& a, QLatin1String nombre, bool cifrado = true)
{
    // A bad base64 character makes `r` false rather than being skipped.
    const auto r =
        QByteArray::fromBase64Encoding(a.value(nombre).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Values decrypted here go to Cifra without padding, so they must fill whole 16-byte blocks;
    // the salt is not encrypted and may have any length.
    if (!r || r.decoded.isEmpty() || (cifrado && r.decoded.size() % 16 != 0))
        danado(QStringLiteral("el valor %1 de la descripción del cifrado no es válido").arg(nombre));
    return r.decoded;
}

// The parameters of one element (keyData or encryptedKey), checked.
Agil parametros(const QXmlStreamAttributes& a)
{
    Agil p;
    const QStringView algoritmo = a.value(QLatin1String("cipherAlgorithm")),
                      encadenado = a.value(QLatin1String("cipherChaining"));
    // toInt() gives 0 for a missing or unreadable value, and 0 matches no cipher below, so such an
    // element ends in metodo_desconocido.
    p.bits = a.value(QLatin1String("keyBits")).toInt();
    p.bloque = a.value(QLatin1String("blockSize")).toInt();
    // left(40) bounds how much of the file's text goes into the message.
    if (algoritmo != u"AES") metodo_desconocido(algoritmo.left(40).toString());
    if (encadenado != u"ChainingModeCBC") metodo_desconocido(encadenado.left(40).toString());
    p.cifra = p.bits == 128   ? "AES-128-CBC"
              : p.bits == 192 ? "AES-192-CBC"
              : p.bits == 256 ? "AES-256-CBC"
                              : nullptr;
    if (!p.cifra || p.bloque != 16) metodo_desconocido(QStringLiteral("AES de %1 bits").arg(p.bits));
    const QStringView resumen = a.value(QLatin1String("hashAlgorithm"));
    // The XML name must match exactly; the five accepted names are also OpenSSL's names for these
    // hashes.
    for (const char* r : {"SHA1", "SHA256", "SHA384", "SHA512", "MD5"})
        if (resumen == QLatin1String(r)) p.resumen = r;
    if (p.resumen.isEmpty()) metodo_desconocido(resumen.left(40).toString());
    p.largo_resumen = a.value(QLatin1String("hashSize")).toInt();
    p.sal = base64(a, QLatin1String("saltValue"), false);
    // A missing saltSize reads as 0, so any salt with it is taken as damaged.
    if (p.sal.size() != a.value(QLatin1String("saltSize")).toInt())
        danado(QStringLiteral("la sal del cifrado no coincide con su tamaño"));
    return p;
}

struct ClaveAgil {
    QByteArray clave;
    Agil datos;
};

// The package key of agile encryption, with the keyData parameters it is used with; throws unless
// the built-in password's verifier matches.
ClaveAgil clave_agil(const QByteArray& info)
{
    // Version 4.4, four reserved bytes, then the XML.
    QXmlStreamReader r(info.mid(8));
    // `datos` comes from keyData and encrypts the package; `clave` from the password encryptedKey
    // and encrypts only the values that check and carry the package key. A repeated element keeps
    // the last one read.
    std::optional<Agil> datos, clave;
    std::uint32_t vueltas = 0;
    QByteArray entrada, valor, clave_cifrada;
    bool certificado = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        // A DTD is refused outright, with no attempt to read it.
        if (t == QXmlStreamReader::DTD) danado(QStringLiteral("la descripción del cifrado trae una DTD"));
        if (t != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"keyData") {
            datos = parametros(a);
        } else if (r.name() == u"encryptedKey" &&
                   r.namespaceUri() == u"http://schemas.microsoft.com/office/2006/keyEncryptor/password") {
            clave = parametros(a);
            bool bien = false;
            const qulonglong n = a.value(QLatin1String("spinCount")).toULongLong(&bien);
            if (!bien || n > MAX_VUELTAS)
                danado(QStringLiteral(
                           "pide %1 vueltas para calcular su clave, más de las %2 que admite el formato")
                           .arg(a.value(QLatin1String("spinCount")).left(20), QString::number(MAX_VUELTAS)));
            vueltas = std::uint32_t(n);
            entrada = base64(a, QLatin1String("encryptedVerifierHashInput"));
            valor = base64(a, QLatin1String("encryptedVerifierHashValue"));
            clave_cifrada = base64(a, QLatin1String("encryptedKeyValue"));
        } else if (r.name() == u"encryptedKey") {
            // An encryptedKey in any other namespace is one for a certificate, which is not read.
            certificado = true;
        }
    }
    if (r.hasError())
        danado(QStringLiteral("la descripción del cifrado no es XML válido (%1)").arg(r.errorString()));
    // Certificate keys only: reported as an unread method rather than as damage.
    if (!clave && certificado) metodo_desconocido(QStringLiteral("cifrado con certificado"));
    if (!datos || !clave) danado(QStringLiteral("la descripción del cifrado no tiene sus claves"));

    // The password hashed with the salt and then `vueltas` times with a counter; one key from it
    // for each value, told apart by a fixed block.
    Resumen h(clave->resumen.constData());
    // The declared hash size must be the algorithm's, and at most 64 so that it fits `hash`.
    if (h.largo() != clave->largo_resumen || h.largo() > 64)
        danado(QStringLiteral("el tamaño del resumen no es el de su algoritmo"));
    unsigned char hash[64];
    const qsizetype n = h.largo();
    // H0 = hash(salt + password).
    h.de({clave->sal, utf16(CLAVE_PREDETERMINADA)}, hash);
    unsigned char contador[4];
    // Then H(i+1) = hash(LE32(i) + H(i)) for each of the `vueltas` rounds, with the counter first,
    // into the same buffer.
    for (std::uint32_t i = 0; i < vueltas; ++i) {
        qToLittleEndian(i, contador);
        h.de({QByteArrayView(contador, 4), QByteArrayView(hash, n)}, hash);
    }
    Cifra aes(clave->cifra);
    // Each of these values is decrypted with the password key's salt as its vector, fitted to the
    // block size.
    const QByteArray iv = ajusto(clave->sal, clave->bloque, 0x36);
    auto descifro = [&](const char* bloque, const QByteArray& cifrado) {
        // Each value's key is hash(H + its fixed 8-byte block) fitted to the key size: SHA-512
        // gives 64 bytes cut to 32 for AES-256, SHA-1 20 bytes padded to 32 with 0x36.
        const QByteArray k =
            ajusto(h.de({QByteArrayView(hash, n), QByteArrayView(bloque, 8)}), clave->bits / 8, 0x36);
        aes.clave(k, iv);
        return aes.descifro(cifrado);
    };
    // Decrypted in whole blocks: only the first salt-size bytes are the verifier.
    const QByteArray verificador =
        descifro("\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", entrada).left(clave->sal.size());
    const QByteArray esperado = descifro("\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", valor).left(n);
    // Fewer bytes than the hash size means the value is short, not a wrong password.
    if (esperado.size() < n) danado(QStringLiteral("el verificador de la contraseña está cortado"));
    if (h.de({verificador}) != esperado) protegido_con_contrasena();
    // The package key, cut to keyData's key size, which may differ from that of the password key.
    const QByteArray k = descifro("\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", clave_cifrada);
    if (k.size() < datos->bits / 8) danado(QStringLiteral("la clave del libro está cortada"));
    return {k.left(datos->bits / 8), *datos};
}

} // namespace

// Reached when a verifier does not match: the workbook opens with a password other than the
// built-in one.
void protegido_con_contrasena()
{
    throw ErrorLibro(QStringLiteral("No se puede leer un libro protegido con contraseña: ábralo en Excel y "
                                    "guárdelo sin contraseña."));
}

// ---- .xls: RC4 ----

struct CifradoXls::Estado {
    bool cryptoapi = false;
    // Excel 97: 5 bytes of MD5; CryptoAPI: the 20-byte SHA-1 of salt and password.
    QByteArray base;      // what each block's key is hashed from, with the block's number
    // Excel 97 keeps the 16 bytes of MD5 whole.
    int largo_clave = 16; // bytes of the hash that make the key (CryptoAPI: 5 to 16)
    std::unique_ptr<Resumen> resumen;
    std::unique_ptr<Cifra> rc4;
    // All ones matches no block, so the first preparo always sets a key.
    std::uint64_t bloque = ~std::uint64_t(0); // the block whose key stream is in `flujo`
    unsigned char flujo[1024];

    QByteArray clave(std::uint32_t b)
    {
        // Block b's key is hash(base + LE32(b)) cut to largo_clave.
        QByteArray k = resumen->de({base, le32(b)}).left(largo_clave);
        if (k.size() == 5) k.append(11, '\0'); // a 40-bit key goes to RC4 as 128 bits ending in zeros
        return k;
    }
    void preparo(std::uint64_t b)
    {
        // Reading a stream in order sets a key once for each 1024 bytes; going back to an earlier
        // block makes its stream again.
        if (b == bloque) return;
        rc4->clave(clave(std::uint32_t(b)));
        // RC4 XORs its stream into the data, so decrypting 1024 zero bytes yields the stream
        // itself.
        std::memset(flujo, 0, sizeof flujo);
        rc4->descifro(reinterpret_cast<char*>(flujo), sizeof flujo);
        bloque = b;
    }
};

CifradoXls::CifradoXls(const char* d, std::uint32_t largo, bool biff8) : e_(std::make_unique<Estado>())
{
    // The encryption type, and for RC4 its major and minor version, the salt and the verifier.
    if (!biff8 || (largo >= 2 && u16(d) == 0)) metodo_desconocido(QStringLiteral("ofuscación XOR"));
    if (largo < 6) danado(QStringLiteral("el registro de la contraseña está cortado"));
    if (u16(d) != 1) metodo_desconocido(QStringLiteral("tipo %1").arg(u16(d)));
    const std::uint16_t mayor = u16(d + 2), menor = u16(d + 4);
    if (!contexto_rc4()) sin_openssl("el cifrado RC4 (proveedor legacy)");
    e_->rc4 = std::make_unique<Cifra>("RC4", contexto_rc4());
    QByteArray verificador, resumen_cifrado;
    // 1.1 needs the 16-byte salt, 16-byte verifier and 16-byte hash after the 6 bytes already
    // read: 54 bytes.
    if (mayor == 1 && menor == 1) {
        // Excel 97: the MD5 of the password, cut to 40 bits, mixed sixteen times with the salt.
        if (largo < 6 + 48) danado(QStringLiteral("el registro de la contraseña está cortado"));
        const QByteArrayView sal(d + 6, 16);
        e_->resumen = std::make_unique<Resumen>("MD5");
        const QByteArray h0 = e_->resumen->de({utf16(CLAVE_PREDETERMINADA)}).left(5);
        QByteArray mezcla;
        // Sixteen copies of the 5-byte hash followed by the 16-byte salt: 336 bytes.
        for (int i = 0; i < 16; ++i)
            mezcla += h0 + sal.toByteArray();
        e_->base = e_->resumen->de({mezcla}).left(5);
        verificador = QByteArray(d + 22, 16);
        resumen_cifrado = QByteArray(d + 38, 16);
    } else if ((mayor == 2 || mayor == 3 || mayor == 4) && menor == 2) {
        // CryptoAPI: flags, header size, the header (algorithms, key size), the verifier.
        if (largo < 14) danado(QStringLiteral("el registro de la contraseña está cortado"));
        // The header size sits at offset 10, after the type, the two versions and 4 bytes of
        // flags; after the header there must be room for the salt size, salt, verifier, hash size
        // and a 20-byte hash, 60 bytes.
        const std::uint32_t cabecera = u32(d + 10);
        if (cabecera < 20 || cabecera > largo - 14 || largo - 14 - cabecera < 4 + 16 + 16 + 4 + 20)
            danado(QStringLiteral("el registro de la contraseña está cortado"));
        const char* h = d + 14;
        const std::uint32_t algoritmo = u32(h + 8), resumen = u32(h + 12);
        std::uint32_t bits = u32(h + 16);
        // A key size of 0 is read as 40 bits.
        if (bits == 0) bits = 40;
        if ((algoritmo != 0 && algoritmo != 0x6801) || (resumen != 0 && resumen != 0x8004) || bits < 40 ||
            bits > 128 || bits % 8 != 0)
            metodo_desconocido(QStringLiteral("CryptoAPI %1/%2 de %3 bits")
                                   .arg(algoritmo, 4, 16, QLatin1Char('0'))
                                   .arg(resumen, 4, 16, QLatin1Char('0'))
                                   .arg(bits));
        // The salt size, salt, verifier, hash size and encrypted hash follow the header directly.
        const char* v = h + cabecera;
        if (u32(v) != 16) danado(QStringLiteral("la sal de la contraseña no es de 16 bytes"));
        e_->cryptoapi = true;
        e_->largo_clave = int(bits / 8);
        e_->resumen = std::make_unique<Resumen>("SHA1");
        e_->base = e_->resumen->de({QByteArrayView(v + 4, 16), utf16(CLAVE_PREDETERMINADA)});
        // The encrypted hash begins at v + 40, past the hash size field at v + 36.
        verificador = QByteArray(v + 20, 16);
        resumen_cifrado = QByteArray(v + 40, 20);
    } else {
        metodo_desconocido(QStringLiteral("RC4 versión %1.%2").arg(mayor).arg(menor));
    }
    // The verifier and its hash are one piece of RC4 from the first block's key.
    e_->rc4->clave(e_->clave(0));
    // Decrypted as one stretch of the stream; decrypting the hash apart would restart the stream
    // at it.
    QByteArray ambos = verificador + resumen_cifrado;
    e_->rc4->descifro(ambos.data(), std::size_t(ambos.size()));
    // The hash of the verifier, cut to the stored hash's length (16 for Excel 97, 20 for
    // CryptoAPI), must match.
    if (e_->resumen->de({ambos.left(16)}).left(resumen_cifrado.size()) != ambos.mid(16))
        protegido_con_contrasena();
}

CifradoXls::~CifradoXls() = default;

// Offsets count from the start of the workbook stream, so `desde` must be the bytes' true position
// there.
void CifradoXls::aplico(char* p, std::uint64_t desde, std::uint64_t n)
{
    while (n > 0) {
        e_->preparo(desde / 1024);
        // For desde = 1000 and n = 100: 24 bytes of block 0 from its byte 1000, then 76 bytes of
        // block 1 from its byte 0.
        const std::uint64_t en = desde % 1024, k = std::min<std::uint64_t>(n, 1024 - en);
        for (std::uint64_t i = 0; i < k; ++i)
            p[i] = char(p[i] ^ e_->flujo[en + i]);
        p += k;
        desde += k;
        n -= k;
    }
}

// ---- .xlsx ----

QByteArray descifro_paquete(const QByteArray& info, QByteArray paquete)
{
    // Checked before any field is read: the versions take 4 bytes and agile XML starts at 8.
    if (info.size() < 8 || info.size() > MAX_INFO)
        danado(QStringLiteral("la descripción del cifrado mide %1 bytes").arg(info.size()));
    const std::uint16_t mayor = u16(info.constData()), menor = u16(info.constData() + 2);
    // The package: its size, then the encrypted data in whole blocks.
    if (paquete.size() < 8) danado(QStringLiteral("el paquete cifrado está cortado"));
    // The decrypted size is 8 bytes, low 32 bits first.
    const std::uint64_t tamano =
        std::uint64_t(u32(paquete.constData())) | std::uint64_t(u32(paquete.constData() + 4)) << 32;
    const std::uint64_t hay = std::uint64_t(paquete.size() - 8);
    if (tamano > hay) danado(QStringLiteral("el paquete cifrado dice medir más que sus datos"));
    char* datos = paquete.data() + 8;
    // Rounded up to whole AES blocks: a size of 100 decrypts 112 bytes.
    const std::uint64_t bloques = (tamano + 15) / 16 * 16;
    if (bloques > hay) danado(QStringLiteral("el paquete cifrado termina en medio de un bloque"));

    // Version 3.4 or 4.4 is agile encryption.
    if ((mayor == 3 || mayor == 4) && menor == 4) {
        const ClaveAgil c = clave_agil(info);
        Cifra aes(c.datos.cifra);
        // The vector given here is replaced for each segment below.
        aes.clave(c.clave, ajusto(c.datos.sal, c.datos.bloque, 0x36));
        Resumen h(c.datos.resumen.constData());
        // Segment i's vector is hash(keyData salt + LE32(i)) fitted to the block size; 10,000
        // bytes go as segments of 4096, 4096 and 1808.
        for (std::uint64_t desde = 0, i = 0; desde < bloques; desde += SEGMENTO, ++i) {
            aes.vector(ajusto(h.de({c.datos.sal, le32(std::uint32_t(i))}), c.datos.bloque, 0x36));
            aes.descifro(datos + desde, std::size_t(std::min<std::uint64_t>(SEGMENTO, bloques - desde)));
        }
    } else if ((mayor == 2 || mayor == 3 || mayor == 4) && menor == 2) {
        // Minor version 2 with major 2, 3 or 4 is standard encryption, all of it in one ECB pass
        // with no vector.
        const ClaveEstandar c = clave_estandar(info);
        Cifra aes(c.cifra);
        aes.clave(c.clave);
        aes.descifro(datos, std::size_t(bloques));
    } else if (menor == 3) {
        metodo_desconocido(QStringLiteral("cifrado extensible"));
    } else {
        metodo_desconocido(QStringLiteral("versión %1.%2").arg(mayor).arg(menor));
    }
    // The size field goes, then whatever the last block adds beyond the declared size.
    paquete.remove(0, 8);
    paquete.truncate(qsizetype(tamano));
    // A zip begins with a local file header or, when empty, with the end of its central directory;
    // any other start means the decryption did not give a package.
    if (!paquete.startsWith("PK\x03\x04") && !paquete.startsWith("PK\x05\x06"))
        danado(QStringLiteral("lo descifrado no es un paquete de libro"));
    return paquete;
}

} // namespace workbook
