// Reaction chips under a bubble and the choices its "React" opens.
export { ReactionChips } from "./ReactionChips";
export { ReactionChoices } from "./ReactionChoices";
