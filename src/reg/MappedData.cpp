/*
 * Keeps settings below one owned registry root key. Every public call takes the store's lock and
 * resolves the key path to an IRegDir, reusing the last one while the path text is unchanged, then
 * reads or writes raw value bytes through it. Numbers are stored little-endian: 32-bit ones and
 * bools as DWORDs; 64-bit ones, floats and doubles as binary values. The numeric getters accept
 * any type of the right size. Strings are stored as UTF-16LE with a closing zero and decoded into
 * a per-thread buffer. The root and cached keys go back to the pool on reset or when the cache is
 * dropped.
 */
#include "reg/MappedData.h"

#include <cstring>

#include "platform/Environment.h"
#include "thread/ObjLocker.h"
#include "thread/Pooled.h"

namespace s::reg {

namespace {

// Assembles bytes[0..3] least significant first: the bytes 01 02 03 04 give 0x04030201.
uint32_t readLe32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The low word comes from the first four bytes, the high word from the next four.
uint64_t readLe64(const uint8_t* bytes)
{
    return static_cast<uint64_t>(readLe32(bytes)) | static_cast<uint64_t>(readLe32(bytes + 4)) << 32;
}

// Stores the low count bytes of value least significant first; with count 4, the upper half of a
// 64-bit value is dropped.
void writeLe(uint8_t* bytes, uint64_t value, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

MappedData::~MappedData() { reset(); }

// rootKey is always consumed. A store from take that already has a root keeps it, and the new key
// goes back to the pool.
MappedData* MappedData::withRoot(IRegDir* rootKey)
{
    MappedData* store = take();
    if (!store->m_rootKey) {
        store->m_rootKey = rootKey;
        // Drops any cached key left over, so the first resolve works from the new root.
        store->forgetCurrentKey();
    } else {
        s::thread::releaseToPool(rootKey);
    }
    return store;
}

// Returns the store to its empty state for reuse: both keys go back to the pool and auto-save goes
// off. The swaps free the buffers' memory rather than only emptying them.
void MappedData::reset()
{
    forgetCurrentKey();
    s::thread::releaseToPool(m_rootKey);
    m_rootKey = nullptr;
    m_autoSave = false;
    std::u16string().swap(m_pathBuffer);
    std::vector<uint8_t>().swap(m_readBuffer);
}

// Releases the cached key and clears the path it was opened for, so the next resolve opens a key
// afresh.
void MappedData::forgetCurrentKey()
{
    s::thread::releaseToPool(m_currentKey);
    m_currentKey = nullptr;
    m_lastKeyPath.clear();
}

// The cache compares the key text as given, before trimming: "a" and "\a\" reach the same key, but
// switching between them reopens it.
IRegDir* MappedData::resolve(std::u16string_view key, IfMissing ifMissing)
{
    if (!m_rootKey)
        return nullptr;
    // 1. The key opened last serves again.
    if (m_currentKey && key == m_lastKeyPath)
        return m_currentKey;
    // 2. The full sub-path: the root's, "\" and the key path.
    forgetCurrentKey();
    // Stored untrimmed, to match the comparison above. It is set even when the open fails, but
    // m_currentKey then stays null, so the cache is not used.
    m_lastKeyPath.assign(key.data(), key.size());
    // Leading and trailing separators are stripped; doubled ones inside are kept. With the root
    // sub-path "Soft\App" and the key "\Win\", the path becomes "Soft\App\Win".
    while (!key.empty() && key.front() == u'\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == u'\\')
        key.remove_suffix(1);
    m_pathBuffer = m_rootKey->subPath();
    if (!key.empty()) {
        // An empty root sub-path gets no leading separator, and an empty key leaves the root's own
        // path.
        if (!m_pathBuffer.empty())
            m_pathBuffer += u'\\';
        m_pathBuffer.append(key.data(), key.size());
    }
    // The Pooled wrapper holds the opened key until take passes it to m_currentKey, the store's
    // owned cache.
    s::thread::Pooled<IRegDir> opened(m_rootKey->at(m_pathBuffer));
    const bool create = ifMissing == IfMissing::kCreate;
    // kCreate makes the key, while kNull accepts only one that already exists.
    if (!opened || !(create ? opened->create() : opened->exists()))
        return nullptr;
    // 3. Remembered for the next call.
    m_currentKey = opened.take();
    return m_currentKey;
}

bool MappedData::openOrCreate(std::u16string_view key)
{
    // The lock covers both resolve and the use of the key it returns, as resolve requires.
    const s::thread::Lock hold(m_lock);
    return resolve(key, IfMissing::kCreate) != nullptr;
}

bool MappedData::open(std::u16string_view key)
{
    const s::thread::Lock hold(m_lock);
    return resolve(key, IfMissing::kNull) != nullptr;
}

bool MappedData::deleteKey(std::u16string_view key)
{
    const s::thread::Lock hold(m_lock);
    // The cached key may be the one that goes, or lie below it.
    forgetCurrentKey();
    // The key is opened fresh because the cache was just dropped. resolve caches it again, and the
    // second forgetCurrentKey undoes that after the removal.
    IRegDir* target = resolve(key, IfMissing::kNull);
    if (!target)
        return false;
    // Never the store's own root through an empty key path.
    if (target->subPath() == m_rootKey->subPath())
        return false;
    const bool withSubkeys = true;
    // Removes the key with all its subkeys. The key object then leaves the cache whether or not
    // the removal succeeded.
    const bool removed = target->remove(withSubkeys);
    forgetCurrentKey();
    return removed;
}

bool MappedData::valueExists(std::u16string_view key, std::u16string_view name)
{
    const s::thread::Lock hold(m_lock);
    IRegDir* dir = resolve(key, IfMissing::kNull);
    ValueType type = ValueType::None;
    // A successful readValue counts as existence. The value's bytes land in m_readBuffer and are
    // not looked at.
    return dir && dir->readValue(name, &type, &m_readBuffer);
}

bool MappedData::readSized(std::u16string_view key, std::u16string_view name, uint32_t size, uint8_t* out)
{
    const s::thread::Lock hold(m_lock);
    IRegDir* dir = resolve(key, IfMissing::kNull);
    ValueType type = ValueType::None;
    // A value of any other length fails, and the caller returns its fallback. For example, a
    // 4-byte DWORD read by a 64-bit getter fails.
    if (!dir || !dir->readValue(name, &type, &m_readBuffer) || m_readBuffer.size() != size)
        return false;
    std::memcpy(out, m_readBuffer.data(), size);
    return true;
}

// --- Getters ---------------------------------------------------------------------------------------

uint32_t MappedData::getUInt32(std::u16string_view key, std::u16string_view name, uint32_t fallback)
{
    uint8_t bytes[4];
    return readSized(key, name, 4, bytes) ? readLe32(bytes) : fallback;
}

uint64_t MappedData::getUInt64(std::u16string_view key, std::u16string_view name, uint64_t fallback)
{
    uint8_t bytes[8];
    return readSized(key, name, 8, bytes) ? readLe64(bytes) : fallback;
}

int32_t MappedData::getInt32(std::u16string_view key, std::u16string_view name, int32_t fallback)
{
    // Reinterprets the stored bits as signed: 0xFFFFFFFF reads as -1. The fallback makes the same
    // round trip unchanged.
    return static_cast<int32_t>(getUInt32(key, name, static_cast<uint32_t>(fallback)));
}

int64_t MappedData::getInt64(std::u16string_view key, std::u16string_view name, int64_t fallback)
{
    return static_cast<int64_t>(getUInt64(key, name, static_cast<uint64_t>(fallback)));
}

float MappedData::getFloat(std::u16string_view key, std::u16string_view name, float fallback)
{
    uint8_t bytes[4];
    if (!readSized(key, name, 4, bytes))
        return fallback;
    const uint32_t bits = readLe32(bytes);
    float value = 0;
    // Copies the bit pattern rather than converting the number: bits 0x3F800000 read as 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double MappedData::getDouble(std::u16string_view key, std::u16string_view name, double fallback)
{
    uint8_t bytes[8];
    if (!readSized(key, name, 8, bytes))
        return fallback;
    const uint64_t bits = readLe64(bytes);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool MappedData::getBool(std::u16string_view key, std::u16string_view name, bool fallback)
{
    uint8_t bytes[4];
    // Any nonzero 4-byte value is true.
    return readSized(key, name, 4, bytes) ? readLe32(bytes) != 0 : fallback;
}

const char16_t* MappedData::getString(std::u16string_view key, std::u16string_view name, const char16_t* fallback,
                                      bool* outExpandable, bool expand)
{
    const s::thread::Lock hold(m_lock);
    if (outExpandable)
        *outExpandable = false;
    IRegDir* dir = resolve(key, IfMissing::kNull);
    ValueType type = ValueType::None;
    if (!dir || !dir->readValue(name, &type, &m_readBuffer))
        return fallback;
    // Only the two string types qualify; a DWORD or binary value gives the fallback even if its
    // bytes hold text.
    if (type != ValueType::String && type != ValueType::ExpandString)
        return fallback;
    // The data need not end with a NUL, nor have an even size: take whole
    // characters up to the first NUL.
    // Each thread keeps the text it was given: another window's thread may
    // read from the same store meanwhile.
    std::u16string& text = m_textOfThread[std::this_thread::get_id()];
    // Another thread's first call adds its own entry. std::map keeps the addresses of existing
    // entries across insertions, so text handed to this thread stays where it is.
    text.clear();
    // Byte pairs form little-endian UTF-16 units, and an odd trailing byte is ignored. The bytes
    // 41 00 42 00 00 00 give "AB".
    for (size_t i = 0; i + 1 < m_readBuffer.size(); i += 2) {
        const auto unit = static_cast<char16_t>(m_readBuffer[i] | m_readBuffer[i + 1] << 8);
        if (unit == u'\0')
            break;
        text += unit;
    }
    if (type == ValueType::ExpandString) {
        if (outExpandable)
            *outExpandable = true;
        // Expansion happens only on request. outExpandable still reports the type when expand is
        // false.
        if (expand)
            text = s::platform::expandEnvironment(text);
    }
    return text.c_str();
}

s::col::_array::ArrayU08* MappedData::getBytes(std::u16string_view key, std::u16string_view name,
                                               s::col::_array::ArrayU08* bytes)
{
    const s::thread::Lock hold(m_lock);
    IRegDir* dir = resolve(key, IfMissing::kNull);
    ValueType type = ValueType::None;
    if (!dir || !dir->readValue(name, &type, &m_readBuffer))
        return nullptr;
    // With no array passed in, a new one is allocated and returned to the caller. A passed-in
    // array is emptied first, then filled and returned.
    if (!bytes)
        bytes = new s::col::_array::ArrayU08;
    bytes->clear();
    // Every byte is copied, whatever the value's type.
    for (uint8_t byte : m_readBuffer)
        bytes->add(byte);
    return bytes;
}

bool MappedData::deleteValue(std::u16string_view key, std::u16string_view name)
{
    const s::thread::Lock hold(m_lock);
    IRegDir* dir = resolve(key, IfMissing::kNull);
    // flushIfAutoSave runs only after a successful delete. Here save does nothing, so
    // flushIfAutoSave always returns true.
    return dir && dir->deleteValue(name) && flushIfAutoSave();
}

// --- Setters ---------------------------------------------------------------------------------------

bool MappedData::write(std::u16string_view key, std::u16string_view name, ValueType type, const void* data,
                       uint32_t size)
{
    const s::thread::Lock hold(m_lock);
    // Writes create a missing key path, so a store first makes anything in the registry at its
    // first write.
    IRegDir* dir = resolve(key, IfMissing::kCreate);
    return dir && dir->writeValue(name, type, data, size) && flushIfAutoSave();
}

bool MappedData::writeDword(std::u16string_view key, std::u16string_view name, uint32_t value)
{
    uint8_t bytes[4];
    writeLe(bytes, value, 4);
    return write(key, name, ValueType::Dword, bytes, 4);
}

bool MappedData::writeString(std::u16string_view key, std::u16string_view name, ValueType type,
                             std::u16string_view value)
{
    // One zero unit follows the text: "AB" becomes 41 00 42 00 00 00, which is six bytes.
    std::vector<uint8_t> bytes((value.size() + 1) * 2, 0);
    for (size_t i = 0; i < value.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(value[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(value[i] >> 8);
    }
    return write(key, name, type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool MappedData::setUInt32(std::u16string_view key, std::u16string_view name, uint32_t value)
{
    return writeDword(key, name, value);
}

bool MappedData::setUInt64(std::u16string_view key, std::u16string_view name, uint64_t value)
{
    uint8_t bytes[8];
    writeLe(bytes, value, 8);
    // Stored as a binary value, not a QWORD; getUInt64 accepts it because it is 8 bytes long.
    return write(key, name, ValueType::Binary, bytes, 8);
}

bool MappedData::setInt32(std::u16string_view key, std::u16string_view name, int32_t value)
{
    return writeDword(key, name, static_cast<uint32_t>(value));
}

bool MappedData::setInt64(std::u16string_view key, std::u16string_view name, int64_t value)
{
    return setUInt64(key, name, static_cast<uint64_t>(value));
}

bool MappedData::setFloat(std::u16string_view key, std::u16string_view name, float value)
{
    uint32_t bits = 0;
    // The bit pattern is copied rather than the number converted, so getFloat gives back the exact
    // value.
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[4];
    writeLe(bytes, bits, 4);
    return write(key, name, ValueType::Binary, bytes, 4);
}

bool MappedData::setDouble(std::u16string_view key, std::u16string_view name, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return setUInt64(key, name, bits);
}

bool MappedData::setBool(std::u16string_view key, std::u16string_view name, bool value)
{
    // Stored as the DWORD 1 or 0.
    return writeDword(key, name, value ? 1 : 0);
}

bool MappedData::setString(std::u16string_view key, std::u16string_view name, std::u16string_view value)
{
    return writeString(key, name, ValueType::String, value);
}

bool MappedData::setExpandString(std::u16string_view key, std::u16string_view name, std::u16string_view value)
{
    return writeString(key, name, ValueType::ExpandString, value);
}

bool MappedData::setBytes(std::u16string_view key, std::u16string_view name, const uint8_t* bytes, int32_t count)
{
    // A negative count is refused, as is a null pointer with bytes to copy. A count of 0 with a
    // null pointer writes an empty binary value.
    if (count < 0 || (count > 0 && !bytes))
        return false;
    return write(key, name, ValueType::Binary, bytes, static_cast<uint32_t>(count));
}

}  // namespace s::reg
