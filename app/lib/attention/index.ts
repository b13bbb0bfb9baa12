// Whether the user is looking at the page (visible and focused).
export { usePageAttention, hasPageAttention, setAttentionSource, documentAttention, type AttentionSource } from "./pageAttention";
