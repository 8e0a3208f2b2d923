import { ref } from 'vue';

/**
 * Whether the full-window visualiser has come in and covers the whole window: then nothing under
 * it can be seen, and what moves there can rest.
 */
export const stageCovers = ref(false);
