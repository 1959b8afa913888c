/*
 * Keeps settings in an XML document held in memory. Each key path maps to nested elements below a
 * root element, and each value is an attribute of the key's element. Every public call takes the
 * store's lock and resolves the path by walking child elements by name, reusing the last element
 * while the path text is unchanged; it then reads or replaces attributes through Node. Calls nest
 * under the lock (setUInt32 into setUInt64, flushIfAutoSave into save), so one thread takes it
 * more than once. Changes reach the file only through save, which flushIfAutoSave calls after each
 * change while auto-save is on.
 */
#include "xml/MappedData.h"

#include <vector>

#include "file/win/PathWin.h"
#include "thread/Pooled.h"
#include "xml/Attributes.h"
#include "xml/Node.h"
#include "xml/NumberText.h"

namespace s::xml {

using s::file::win::PathWin;

namespace {

// The components of a key path; empty ones (a doubled, leading or trailing
// separator) are skipped.
std::vector<std::u16string_view> componentsOf(std::u16string_view key)
{
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= key.size(); ++i) {
        if (i == key.size() || key[i] == u'\\' || key[i] == u'/') {
            if (i > start)
                parts.push_back(key.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Walks count levels of parts from node. Under kCreate, missing children are added; under kNull,
// the first missing one ends the walk with null. deleteKey passes a count one short to reach the
// parent.
Node* walk(Node* node, const std::vector<std::u16string_view>& parts, size_t count, MappedData::IfMissing ifMissing)
{
    for (size_t i = 0; node && i < count; ++i) {
        const auto* name = parts[i].data();
        const auto length = static_cast<int32_t>(parts[i].size());
        // The name goes with its length because a view taken by substr has no closing zero.
        Node* next = node->child(name, length);
        if (!next && ifMissing == MappedData::IfMissing::kCreate)
            next = node->addChild(name, length);
        node = next;
    }
    return node;
}

Node* newDocument()
{
    // A fresh document is a pooled node named kRootName.
    Node* root = Node::take();
    root->setName(MappedData::kRootName);
    return root;
}

}  // namespace

MappedData::~MappedData() { reset(); }

MappedData* MappedData::openFile(std::u16string_view pathText)
{
    MappedData* store = take();
    // The path is kept even when no file exists there, so a later save writes to it.
    store->m_filePath = PathWin::fromText(pathText);
    if (store->m_filePath->isFile()) {
        // The Pooled wrapper holds the loaded document, and take moves an accepted one into
        // m_root.
        s::thread::Pooled<Node> document(Node::take());
        document->load(*store->m_filePath);
        // A file that holds no element (empty, cut short before its first
        // name, or only a comment) gives a fresh document, as a missing one does.
        if (document->nameLength() > 0 && !document->isComment())
            store->m_root = document.take();
    }
    if (!store->m_root)
        store->m_root = newDocument();
    return store;
}

// A store with no file path: save reports success without writing anything.
MappedData* MappedData::inMemory()
{
    MappedData* store = take();
    store->m_root = newDocument();
    return store;
}

void MappedData::reset()
{
    // The cached node points into m_root, so it is dropped before the document is released.
    forgetCurrentKey();
    if (m_root)
        m_root->release();
    m_root = nullptr;
    if (m_filePath)
        m_filePath->release();
    m_filePath = nullptr;
    m_autoSave = false;
}

void MappedData::forgetCurrentKey()
{
    // This is only a pointer into the tree and is not owned. The swap frees the path string's
    // memory.
    m_currentNode = nullptr;
    std::u16string().swap(m_lastKeyPath);
}

Node* MappedData::resolve(std::u16string_view key, IfMissing ifMissing)
{
    if (!m_root)
        return nullptr;
    // Compares the text as given: "a/b" and "a\b" reach the same element, but switching between
    // them walks again.
    if (m_currentNode && key == m_lastKeyPath)
        return m_currentNode;
    m_lastKeyPath.assign(key.data(), key.size());
    const auto parts = componentsOf(key);
    // A failed walk is remembered too, but as null, so the check above makes the next call walk
    // again. With no components, such as an empty key or only separators, the root element itself
    // is the key.
    m_currentNode = walk(m_root, parts, parts.size(), ifMissing);
    return m_currentNode;
}

bool MappedData::save()
{
    const s::thread::Lock hold(m_lock);
    // An in-memory store, or one already reset, has nothing to write and reports success.
    if (!m_filePath || !m_root)
        return true;
    return m_root->save(*m_filePath);
}

bool MappedData::flushIfAutoSave()
{
    const s::thread::Lock hold(m_lock);
    return m_autoSave ? save() : true;
}

bool MappedData::openOrCreate(std::u16string_view key)
{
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
    const auto parts = componentsOf(key);
    // An empty path would name the root element, which is never removed.
    if (parts.empty() || !m_root)
        return false;
    // The cached element may lie inside the subtree that goes.
    forgetCurrentKey();
    // Walks to the parent only, and a missing parent means there is nothing to delete. For
    // "a\b\c", the parent is the element a\b, and c is looked up in it.
    Node* parent = walk(m_root, parts, parts.size() - 1, IfMissing::kNull);
    int32_t index = -1;
    // findChild gives the position that removeChild needs. Only that one child is removed.
    if (!parent || !parent->findChild(parts.back().data(), &index, static_cast<int32_t>(parts.back().size())))
        return false;
    parent->removeChild(index);
    return flushIfAutoSave();
}

// Runs with m_lock already held, looking up the named attribute on the key's element.
bool MappedData::stored(std::u16string_view key, std::u16string_view name, std::u16string_view* value)
{
    Node* node = resolve(key, IfMissing::kNull);
    const AttrRecord* record = node ? node->attributes().find(name) : nullptr;
    if (!record)
        return false;
    *value = Attributes::valueOf(*record);
    return true;
}

bool MappedData::valueExists(std::u16string_view key, std::u16string_view name)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    return stored(key, name, &value);
}

// --- Getters ---------------------------------------------------------------------------------------

uint32_t MappedData::getUInt32(std::u16string_view key, std::u16string_view name, uint32_t fallback)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    // The fallback applies only when the attribute is missing. Once the attribute exists,
    // NumberText's handling of its text decides the result.
    return stored(key, name, &value) ? NumberText::toUInt32(value) : fallback;
}

uint64_t MappedData::getUInt64(std::u16string_view key, std::u16string_view name, uint64_t fallback)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    return stored(key, name, &value) ? NumberText::toUInt64(value) : fallback;
}

int32_t MappedData::getInt32(std::u16string_view key, std::u16string_view name, int32_t fallback)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    return stored(key, name, &value) ? NumberText::toInt32(value) : fallback;
}

int64_t MappedData::getInt64(std::u16string_view key, std::u16string_view name, int64_t fallback)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    return stored(key, name, &value) ? NumberText::toInt64(value) : fallback;
}

float MappedData::getFloat(std::u16string_view key, std::u16string_view name, float fallback)
{
    const s::thread::Lock hold(m_lock);
    // Goes through getDouble, which takes the lock again. A float fallback widens to double and
    // narrows back unchanged.
    return static_cast<float>(getDouble(key, name, fallback));
}

double MappedData::getDouble(std::u16string_view key, std::u16string_view name, double fallback)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    return stored(key, name, &value) ? NumberText::toDouble(value) : fallback;
}

bool MappedData::getBool(std::u16string_view key, std::u16string_view name, bool fallback)
{
    const s::thread::Lock hold(m_lock);
    Node* node = resolve(key, IfMissing::kNull);
    // Node::getBool receives the fallback; resolve decides only whether the element exists.
    return node ? node->getBool(name, fallback) : fallback;
}

// This store reports every string as not expandable and applies no expansion.
const char16_t* MappedData::getString(std::u16string_view key, std::u16string_view name, const char16_t* fallback,
                                      bool* outExpandable, bool)
{
    const s::thread::Lock hold(m_lock);
    if (outExpandable)
        *outExpandable = false;
    Node* node = resolve(key, IfMissing::kNull);
    if (!node || !node->attributes().find(name))
        return fallback;
    // Each thread keeps the text it was given: another window's thread may
    // read from the same store meanwhile.
    std::unique_ptr<s::str::strbuffer::StrBuffer>& text = m_textOfThread[std::this_thread::get_id()];
    // Each thread's buffer is made on its first call and reused after that. The unique_ptr keeps
    // the buffer's address fixed while other threads add entries to the map.
    if (!text)
        text = std::make_unique<s::str::strbuffer::StrBuffer>();
    const bool append = false;
    // Replaces the buffer's text rather than appending to it; the "" default is not reached
    // because the attribute was found above.
    node->getString(*text, name, u"", append);
    return text->text();
}

s::col::_array::ArrayU08* MappedData::getBytes(std::u16string_view key, std::u16string_view name,
                                               s::col::_array::ArrayU08* bytes)
{
    const s::thread::Lock hold(m_lock);
    std::u16string_view value;
    if (!stored(key, name, &value))
        return nullptr;
    if (!bytes)
        bytes = new s::col::_array::ArrayU08;
    bytes->clear();
    // Anything but a hexadecimal digit ends the data: a damaged file gives
    // the bytes before the damage, never bytes made up from other characters.
    for (size_t i = 0; i + 1 < value.size(); i += 2) {
        const int32_t high = NumberText::hexValue(value[i]);
        const int32_t low = NumberText::hexValue(value[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes->add(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

bool MappedData::deleteValue(std::u16string_view key, std::u16string_view name)
{
    const s::thread::Lock hold(m_lock);
    Node* node = resolve(key, IfMissing::kNull);
    if (!node || !node->attributes().remove(name))
        return false;
    // The first remove decides success; the loop then clears any further copies of the same name.
    while (node->attributes().remove(name)) {
    }
    return flushIfAutoSave();
}

// --- Setters ---------------------------------------------------------------------------------------

Node* MappedData::prepareValue(std::u16string_view key, std::u16string_view name)
{
    // Creates the element path if it is missing. Every existing copy of the attribute is then
    // removed, so the setter adds one fresh attribute.
    Node* node = resolve(key, IfMissing::kCreate);
    // Every copy goes, so that a hand-edited file with a repeated name
    // cannot keep answering with its old first value.
    while (node && node->attributes().remove(name)) {
    }
    return node;
}

bool MappedData::setUInt32(std::u16string_view key, std::u16string_view name, uint32_t value)
{
    const s::thread::Lock hold(m_lock);
    // Widened to 64 bits and written by setUInt64, which takes the lock again.
    return setUInt64(key, name, value);
}

bool MappedData::setUInt64(std::u16string_view key, std::u16string_view name, uint64_t value)
{
    const s::thread::Lock hold(m_lock);
    Node* node = prepareValue(key, name);
    if (!node)
        return false;
    std::u16string digits;
    // The attribute holds the value as digits written by NumberText.
    NumberText::appendUInt64(digits, value);
    node->setString(name, digits);
    return flushIfAutoSave();
}

bool MappedData::setInt32(std::u16string_view key, std::u16string_view name, int32_t value)
{
    const s::thread::Lock hold(m_lock);
    return setInt64(key, name, value);
}

bool MappedData::setInt64(std::u16string_view key, std::u16string_view name, int64_t value)
{
    const s::thread::Lock hold(m_lock);
    Node* node = prepareValue(key, name);
    if (!node)
        return false;
    node->setInt64(name, value);
    return flushIfAutoSave();
}

bool MappedData::setFloat(std::u16string_view key, std::u16string_view name, float value)
{
    const s::thread::Lock hold(m_lock);
    return setDouble(key, name, value);
}

bool MappedData::setDouble(std::u16string_view key, std::u16string_view name, double value)
{
    const s::thread::Lock hold(m_lock);
    Node* node = prepareValue(key, name);
    if (!node)
        return false;
    node->setDouble(name, value);
    return flushIfAutoSave();
}

bool MappedData::setBool(std::u16string_view key, std::u16string_view name, bool value)
{
    const s::thread::Lock hold(m_lock);
    // Stored through setInt64 as the integer 1 or 0.
    return setInt64(key, name, value ? 1 : 0);
}

bool MappedData::setString(std::u16string_view key, std::u16string_view name, std::u16string_view value)
{
    const s::thread::Lock hold(m_lock);
    Node* node = prepareValue(key, name);
    if (!node)
        return false;
    node->setString(name, value);
    return flushIfAutoSave();
}

bool MappedData::setExpandString(std::u16string_view key, std::u16string_view name, std::u16string_view value)
{
    const s::thread::Lock hold(m_lock);
    // Stored as a plain string, so getString never reports this value as expandable.
    return setString(key, name, value);
}

bool MappedData::setBytes(std::u16string_view key, std::u16string_view name, const uint8_t* bytes, int32_t count)
{
    const s::thread::Lock hold(m_lock);
    Node* node = prepareValue(key, name);
    if (!node)
        return false;
    // Node stores the bytes; getBytes reads the attribute back as pairs of hexadecimal digits.
    node->setByteArray(name, bytes, count);
    return flushIfAutoSave();
}

}  // namespace s::xml
