// Stylelint's checks of the player's and the web page's style sheets: the
// standard rules, but for two of layout. Short rules keep their declarations
// on one line, and blank lines part groups of rules rather than every rule.
export default {
  extends: ['stylelint-config-standard'],
  rules: {
    'declaration-block-single-line-max-declarations': null,
    'rule-empty-line-before': null,
    'at-rule-empty-line-before': null,
    'comment-empty-line-before': null,
    'custom-property-empty-line-before': null,
    'declaration-empty-line-before': null,
  },
};
